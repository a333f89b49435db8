#pragma once
// The text of a PDF file read back with the poppler tools (pdftotext, pdfinfo).

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

namespace rwtest {

// The standard output of a program; a failure to run fails the test and gives "".
inline QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: "
                      << QString::fromLocal8Bit(p.readAllStandardError()).toStdString();
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of a PDF file (of one page when `page` is given), lines kept in place.
inline QString pdfText(const QString& path, int page = 0) {
    QStringList args{QStringLiteral("-layout")};
    if (page > 0) args << "-f" << QString::number(page) << "-l" << QString::number(page);
    args << path << QStringLiteral("-");
    return run(QStringLiteral("pdftotext"), args);
}

inline QString pdfInfo(const QString& path) {
    return run(QStringLiteral("pdfinfo"), {path});
}

inline int pdfPages(const QString& path) {
    for (const QString& line : pdfInfo(path).split('\n'))
        if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
    return 0;
}

// The lines of a text without blank ones, each simplified ("A   B" -> "A B").
inline QStringList lines(const QString& text) {
    QStringList out;
    for (const QString& l : text.split('\n')) {
        const QString s = l.simplified();
        if (!s.isEmpty()) out << s;
    }
    return out;
}

}  // namespace rwtest
