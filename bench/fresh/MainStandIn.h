#pragma once
// What the program has painted before the user can give a command: a main
// window, painted once, before a fresh-process measure starts.
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <cstdio>

inline void paintAMainWindow()
{
    QMainWindow main;
    main.setCentralWidget(new QLabel(QStringLiteral("Quintavelo")));
    main.resize(800, 600);
    main.show();
    const QPixmap shown = main.grab();
    if (shown.isNull()) std::fputs("no paint\n", stderr);
}
