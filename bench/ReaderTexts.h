#pragma once
// Long texts for the recipe reader's benchmarks, as brewers paste them: a
// post of ten ingredients with its notes, and a chat export, most of their
// lines sentences, many of them long, as real notes are; and a brew log
// kept mostly in numbers and units.
#include "library/RecipeReader.h"

#include <QString>
#include <QStringList>

#include <iterator>
#include <span>

namespace qv::benchtexts {

// A post as brewers write one: a reply, its recipe of ten ingredients
// with its facts, then what they wrote about it.
const char* const kPost[] = {
    "Re: Cascadia pale - my latest, as promised",
    "",
    "Here it is, finally. Brewed it on Saturday with the club's new kettle, and it came out better than the last three.",
    "",
    "Cascadia Pale",
    "Batch size: 23 L",
    "Boil: 60 min",
    "Efficiency: 72%",
    "",
    "5 kg Maris Otter",
    "0.5 kg Munich",
    "300 g Crystal 60",
    "200 g Carapils",
    "25 g Magnum (12.5%) @ 60 min",
    "30 g Centennial @ 10 min",
    "40 g Cascade @ 0 min",
    "50 g Citra dry hop",
    "1 tsp Irish Moss @ 15 min",
    "1 pack US-05",
    "",
    "Primary: 14 days at 19 C",
    "",
};

// What follows such a post: brew-day notes, tasting notes, replies and
// questions, a paragraph a line, numbers in sentences as people write them.
// %1 is a day or a count that changes from one round of notes to the next.
const char* const kNotes[] = {
    "Brew day notes:",
    "Started heating the strike water at 8:15, doughed in at 9:05. Mash temperature settled at 66 C after about five minutes, which is a degree higher than I'd wanted, so I stirred in a litre of cold water and it came down nicely.",
    "The grain crush from the shop was a bit coarse this time. I'll run it through my own mill again next time, the efficiency suffered for it and I ended up a few points short on the pre-boil gravity.",
    "Pre-boil gravity was 1.046, post-boil 1.054. Topped up with about %1 litres of boiled water to hit the volume.",
    "Chilled to 20 C in about 25 minutes with the immersion chiller, the tap water's still cold this time of year so it went quickly.",
    "Pitched the yeast dry straight on top of the wort, no rehydration, and it was bubbling away within 12 hours anyway.",
    "Day %1: krausen is up, airlock going every second or so, the whole room smells of grapefruit.",
    "Gravity reading on day 7 was 1.014, tastes clean with a little bit of sulphur that should clean up with time, I'd think.",
    "I moved the fermenter into the spare room when the temperature in the garage dropped below 15 degrees at night.",
    "Honestly the hardest part of the whole day was cleaning the chiller afterwards \u2013 there was hop debris stuck everywhere.",
    "",
    "Tasting notes after two weeks in the keg:",
    "Appearance: golden, slight haze that I blame on the dry hop, thick white head that lasts to the bottom of the glass.",
    "Aroma: grapefruit and pine up front, some bready malt behind it, no diacetyl that I can pick up, and my wife\u2019s nose is better than mine.",
    "Flavour: bitterness is firm but not harsh, finishes dry, the crystal gives it a touch of caramel that some people at the club liked and others did not.",
    "Mouthfeel: medium-light body, carbonation about right at 2.4 volumes, maybe a little high for the style.",
    "Overall I'm happy with it. Next time I might drop the crystal a little and push the late hops harder.",
    "",
    "Some answers to the questions from the last thread:",
    "Yes, the water was adjusted. I used 5 g of gypsum and 2 g of calcium chloride in the mash, which gives roughly 150 ppm sulphate with our soft tap water.",
    "No, I didn't do a mash out. I never bother with it on a batch this size and I haven't noticed any difference.",
    "The whirlpool was about 20 minutes with the lid on, I didn't measure the temperature but it was probably around 85 \u00B0C by the end.",
    "I bottled a few from the keg with a beer gun for the competition next month, we'll see how they hold up.",
    "Someone asked about the yeast: it was a fresh packet from the fridge, best before date still a year away.",
    "If you want to brew it as an extract version: swap the pale malt for light liquid extract (I'd guess three and a half kilos) and steep the specialty grains for half an hour, I haven't tried it myself though.",
    "",
    "Round %1 of the club competition is in March, and a few of us are entering pale ales, so expect more of these posts.",
    "My kids asked why the kitchen smells like a bakery every second Saturday. I told them it's science.",
    "The new kettle holds 50 litres, which is more than I need, but it means no more boil-overs at the start of the boil.",
    "I have been thinking about going to a 90 minute boil for the lighter beers, mostly to drive off more DMS with the pilsner malt, but with Maris Otter I don't think it matters.",
    "Thanks again to everyone who helped me sort out the stuck sparge last time, the false bottom was the problem after all.",
    "Cheers, and happy brewing!",
    "",
    "Edit: a few people asked for the numbers again, so here they are as I wrote them in my notebook that evening.",
    "Mash pH measured 5.3 at room temperature, so no acid needed this time.",
    "Sparge water was at 76 \u00B0C and I collected 28 litres in the kettle over about 40 minutes.",
    "Boil-off was about 4 litres an hour, which is higher than the old kettle, so I have to adjust my software for it.",
    "Into the fermenter went 23 litres, and about 2 litres of trub and hops stayed behind in the kettle.",
    "The final gravity ended at 1.011 after 10 days, so the beer is around 5.6% ABV.",
    "",
    "Long story about the kegging, for those who asked:",
    "I purged the keg with CO2 three times before racking, then set the regulator to 30 psi for a day and back to 12 psi for serving. The first pints were a bit foamy because the line's too short, 1.5 metres, so I ordered a longer one and it pours much better now. Lesson learned: balance the lines before the party, not during it. Also, label your kegs; I poured a glass of the porter for my neighbour thinking it was the pale.",
    "Since a few of you asked about the dry hop timing: I added it on day %1 when the gravity was about 1.020, so there was still some activity to scrub out oxygen, and left it for four days before cold crashing. I didn't use a bag, the hops dropped out fine after two days at 2 C, and I used a floating dip tube in the keg so the last of the debris stayed behind.",
    "The cost came to about 35 euros for the whole batch, not counting the gas and the water, which is less than two cases of the commercial version it is modelled on.",
    "",
};

// A chat export of a group that brews together: a date, a time and a name
// before every message; the recipe given early on, then the brew day.
const char* const kChatRecipe[] = {
    "Jonas: ok here is the plan for saturday",
    "Jonas: 5 kg Pilsner Malz",
    "Jonas: 0.5 kg Wiener Malz",
    "Jonas: 40 g Hallertau Mittelfrueh at 60",
    "Jonas: 20 g Tettnanger at 10",
    "Jonas: 1 pack W-34/70",
    "Marie: sounds good, who brings the chiller?",
    "Tom: I can bring mine, it is the 15 m one",
};
const char* const kChatDay[] = {
    "Marie: on my way, stuck in traffic",
    "Jonas: water is on, 18 litres at 72 degrees",
    "Tom: bringing the chiller and some snacks",
    "Jonas: mash in done, 64 degrees, perfect",
    "Marie: nice!! the thermometer finally works \U0001F37A",
    "Tom: how long is the rest again?",
    "Jonas: 45 min at 64 then 20 at 72, then mash out",
    "Marie: I forgot the iodine for the starch test",
    "Tom: we can just go by time, it'll be fine",
    "Jonas: lautering now, the run off is really clear today",
    "Marie: pre boil gravity?",
    "Jonas: 1.042 with 27 litres, so a bit low",
    "Tom: boil it a bit longer then, 75 min instead of 60",
    "Jonas: ok, 75 min it is",
    "Marie: first hops in",
    "Tom: that smells amazing",
    "Marie: my neighbour's asking what we're cooking lol",
    "Jonas: tell her it's beer, she can have some in six weeks",
    "Tom: 10 minutes left, chiller is in the kettle",
    "Marie: flame out!",
    "Jonas: chilling, 20 degrees already in the middle of the kettle",
    "Tom: that was fast, the water is really cold today",
    "Marie: og is 1.050 after all, so the longer boil did it",
    "Jonas: yeast is pitched, fermenter is in the cellar at 10 degrees",
    "Tom: who is cleaning up? I have to leave at 6",
    "Marie: I will do the kettle, Jonas does the mash tun",
    "Jonas: deal. thanks everyone, good day \U0001F44D",
    "Tom: next time we do the dunkel?",
    "Marie: yes please, and we need a bigger fermenter",
    "Jonas: I will look for one, maybe a 60 litre one with a tap",
    "Marie: day %1 update: bubbling away nicely",
    "Tom: can we try it at the party in march?",
    "Jonas: if it is lagered long enough, we will see",
    "Marie: I put a reminder in the calendar for the diacetyl rest",
    "Tom: how warm for that?",
    "Jonas: let it come up to 16 for two days, then down to 2 for lagering",
    "Marie: photo of the krausen, it is huge",
    "Tom: <Media omitted>",
    "Jonas: haha that is the wrong picture Tom",
    "Tom: oops, that was my dog",
};

// A brew log kept mostly in numbers and units: a short recipe, then the
// readings of each day (gravities, temperatures, volumes, pH) over and over.
// %1 is the day.
inline const char* const kLogRecipe[] = {
    "Kveik Pale - brew log",
    "5 kg Pilsner Malt",
    "30 g Citra @ 10 min",
    "1 pack Voss kveik",
};
inline const char* const kLogDay[] = {
    "Day %1: 12.5 \u00B0P -> 4.1 \u00B0P (67.2 % AA), 19.5 L, pH 4.3",
    "Day %1: 1.048 -> 1.012, 21.5 \u00B0C, 19.5 L",
    "Pre-boil: 27.5 L @ 1.044, 62 \u00B0C",
    "Post-boil: 23.0 L @ 1.052, OG 12.9 \u00B0P",
    "Day %1: 6.2 \u00B0P, 19 \u00B0C, pH 4.4, 3.5 vols",
    "FG 1.010 (2.6 \u00B0P), ABV 5.4 %, 35 IBU, 12 EBC",
};

// The head lines, then the rounds' lines over and over (%1 in a line is
// what `arg` gives for its round) up to `size` characters, line ends
// counted; whole lines only.
inline QString repeatedText(qsizetype size, std::span<const char* const> head, std::span<const char* const> rounds,
                            int (*arg)(int round))
{
    QString text;
    text.reserve(size + 100);
    auto add = [&text, size](const QString& line) {
        if (text.size() + line.size() + 2 > size) return false;
        text += line;
        text += QLatin1String("\r\n");
        return true;
    };
    for (const char* line : head)
        if (!add(QString::fromUtf8(line))) return text;
    for (int round = 0;; ++round)
        for (const char* each : rounds) {
            QString line = QString::fromUtf8(each);
            if (line.contains(QLatin1String("%1"))) line = line.arg(arg(round));
            if (!add(line)) return text;
        }
}

// The post, then its notes over and over (each round with other days and
// counts) up to `size` characters, line ends counted; whole lines only.
inline QString longPost(qsizetype size)
{
    return repeatedText(size, kPost, kNotes, [](int round) { return round * 3 + 2; });
}

// A chat export of about `size` characters: every message after its date,
// time and name ("05/11/2025, 20:15 - Jonas: ..."), the recipe early on,
// then brew days over and over.
inline QString chatExport(qsizetype size)
{
    QString text;
    text.reserve(size + 100);
    int minute = 18 * 60 + 2;
    int day = 3;
    auto add = [&](const char* message, int round) {
        QString m = QString::fromUtf8(message);
        if (m.contains(QLatin1String("%1"))) m = m.arg(round + 2);
        const QString line = QStringLiteral("%1/11/2025, %2:%3 - ")
                                 .arg(day, 2, 10, QLatin1Char('0'))
                                 .arg(minute / 60 % 24, 2, 10, QLatin1Char('0'))
                                 .arg(minute % 60, 2, 10, QLatin1Char('0')) + m;
        minute += 1 + (minute * 7) % 5;
        if (text.size() + line.size() + 2 > size) return false;
        text += line;
        text += QLatin1String("\r\n");
        return true;
    };
    for (const char* m : kChatRecipe)
        if (!add(m, 0)) return text;
    for (int round = 0;; ++round) {
        day = 4 + round % 26;
        minute = 9 * 60 + round % 30;
        for (const char* m : kChatDay)
            if (!add(m, round)) return text;
    }
}

// The brew log of numbers up to `size` characters, line ends counted.
inline QString numbersLog(qsizetype size)
{
    return repeatedText(size, kLogRecipe, kLogDay, [](int round) { return round + 1; });
}

// A mail thread pasted whole: the first message gives the recipe, and every
// reply after it quotes the message before it in full below an "On ...
// wrote:" line, so the recipe and each earlier remark stand again a level
// deeper in each later message.
const char* const kThreadFirst[] = {
    "Hi all,",
    "here is the bitter I brewed for the club meeting, as promised.",
    "",
    "Batch size: 23 L",
    "Boil: 60 min",
    "",
    "4.2 kg Maris Otter",
    "300 g Crystal 60",
    "100 g Chocolate Malt",
    "30 g East Kent Goldings @ 60 min",
    "20 g Fuggles @ 10 min",
    "1 pack S-04",
    "",
    "Primary: 10 days at 19 C",
    "",
    "Cheers, Jonas",
};
const char* const kThreadReplies[][4] = {
    {"Looks great. How did the Fuggles come through?", "I used 25 g last time and it was a bit grassy.", "", "Marie"},
    {"Quite well, they are fresh from this year's harvest.", "I might push the late hops a little next time.", "", "Jonas"},
    {"Did you adjust the water at all? Our tap water is very soft.", "I added a teaspoon of gypsum to the mash for mine.",
     "Ours is hard, so nothing added.", "Tom"},
    {"Nothing this time, the tap water here is fine for bitters.", "Mash pH came out at 5.4 without any acid.", "", "Jonas"},
    {"What did it finish at? Mine stopped a bit high at 1.014.", "The S-04 was a few months old though.", "", "Marie"},
    {"1.011 after ten days, so about 4.5 % ABV.", "Fresh yeast makes a difference, I think.", "", "Jonas"},
};

// The thread up to `size` characters, line ends counted; each reply its
// headers and words, then the message before it quoted in full. Whole
// messages only.
inline QString mailThread(qsizetype size)
{
    static const char* const names[] = {"Jonas Berg <jonas@example.org>", "Marie Lund <marie@example.org>",
                                        "Tom Weber <tom@example.org>"};
    QStringList previous; // the message before, as written
    for (const char* line : kThreadFirst) previous << QString::fromUtf8(line);
    QString text;
    auto message = [](int n, const QString& from, const QStringList& body) {
        QString m = QStringLiteral("From: %1\r\nDate: Sun, %2 Mar 2025 20:%3\r\nSubject: %4Best Bitter - 23 L\r\n\r\n")
                        .arg(from)
                        .arg(2 + n % 27)
                        .arg(10 + n % 50)
                        .arg(n == 0 ? QString() : QStringLiteral("Re: "));
        for (const QString& line : body) m += line + QLatin1String("\r\n");
        return m + QLatin1String("\r\n");
    };
    text += message(0, QString::fromLatin1(names[0]), previous);
    for (int n = 1;; ++n) {
        const auto& reply = kThreadReplies[(n - 1) % std::size(kThreadReplies)];
        QStringList body;
        for (int i = 0; i < 3; ++i)
            if (*reply[i]) body << QString::fromUtf8(reply[i]);
        body << QString() << QStringLiteral("Cheers, %1").arg(QString::fromUtf8(reply[3])) << QString();
        body << QStringLiteral("On Sun, %1 Mar 2025 at 20:%2, %3 wrote:")
                    .arg(1 + (n - 1) % 27)
                    .arg(10 + (n - 1) % 50)
                    .arg(QString::fromLatin1(names[(n - 1) % 3]));
        for (const QString& line : previous) body << (line.isEmpty() ? QStringLiteral(">") : QStringLiteral("> ") + line);
        const QString m = message(n, QString::fromLatin1(names[n % 3]), body);
        if (text.size() + m.size() > size) return text;
        text += m;
        previous = body;
    }
}

// The long texts: a post with 30 KB of notes, the same up to the most text
// the reader reads, a chat export of 30 KB, a brew log of numbers of 30 KB, a
// mail thread of quoted replies of 30 KB and up to the most text the reader
// reads.
inline QString longText(int which)
{
    switch (which) {
    case 0: return longPost(32 * 1024);
    case 1: return longPost(reader::kReaderMaxText);
    case 2: return chatExport(30 * 1024);
    case 3: return numbersLog(30 * 1024);
    case 4: return mailThread(30 * 1024);
    default: return mailThread(reader::kReaderMaxText);
    }
}

} // namespace qv::benchtexts
