#pragma once
// A recipe (its record, ingredients and comment text) as an HTML page for a
// web site: title, optional download paragraph, summary table,
// ingredients, mash and sparge, fermentation, conditioning, ageing and
// comments, with the user's own HTML files copied in before the heading and
// after the comments. UTF-8 text with CR LF line ends, declared in its head;
// every text of the brewer's is escaped wherever it stands, and the files
// taken in are read in their own encoding (textFileEncoding) and written in
// the page's.
#include "common/RecipeRecords.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace qv {

struct HtmlPageOptions {
    bool anchor = true;          // an anchor opens the body
    QString anchorName = QStringLiteral("Top");
    bool before = false;         // copy a file in before the heading
    QString beforeFile;
    int titleSize = 0;           // 0 large, 1 medium, 2 small
    bool addTitle = false;       // join a text to the heading
    QString addTitleText;
    int addTitlePlace = 0;       // 0 before the name, 1 after it
    bool download = false;       // the download paragraph
    QString ftpDir;              // put in front of the download file name
    bool costs = false;          // the cost row
    bool after = false;          // copy a file in after the comments
    QString afterFile;
    bool returnLink = true;      // the return link and the closing rule
    QString pageFile;            // the page's own path (names the download file)
};

// The exchange file named by the download paragraph: the page's file name in
// lower case, cut before its first ".htm", with ".qvr".
QString downloadFileName(const QString& pageFile);

// The type and encoding the page declares.
inline constexpr char kHtmlPageContentType[] = "text/html; charset=utf-8";

// Recipe text made safe inside HTML text and attribute values; a control
// character (the substitute of a letter a record lost) becomes U+FFFD.
QString htmlEscape(const QString& text);

struct HtmlPageResult {
    QByteArray bytes;
    // False when the recipe holds a list index outside its list: the page
    // stops there and must not be published.
    bool complete = true;
};

// The page of a recipe. Sets its mashWaterVolume and spargeVolume for a
// mashed recipe. A before- or after-file that cannot be read is passed to
// fileNotFound and left out.
HtmlPageResult generateHtmlPage(RecipeData& recipe, const HtmlPageOptions& options,
                                const std::function<void(const QString& path)>& fileNotFound);

// The message of a before- or after-file that cannot be read.
QString htmlFileNotFoundMessage(const QString& path);

} // namespace qv
