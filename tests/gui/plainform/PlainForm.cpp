// A plain form of the toolkit, for the desktop tests that hear what orca says of a window beside
// what it says of the program's own: a window titled "Plain form" with one line edit named "A-1",
// which has the focus, and where lines are given as arguments, after it a read-only text box of the
// toolkit's named "Lines" that holds them, one a line (Tab reaches it). It runs until it is ended.
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget form;
    form.setWindowTitle(QStringLiteral("Plain form"));
    auto* box = new QLineEdit(&form);
    box->setAccessibleName(QStringLiteral("A-1"));
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(box);
    const QStringList lines = app.arguments().mid(1);
    if (!lines.isEmpty()) {
        auto* text = new QPlainTextEdit(lines.join(QLatin1Char('\n')), &form);
        text->setAccessibleName(QStringLiteral("Lines"));
        text->setReadOnly(true);
        text->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
        text->setTabChangesFocus(true);
        layout->addWidget(text);
    }
    form.resize(300, lines.isEmpty() ? 80 : 240);
    form.show();
    box->setFocus();
    return app.exec();
}
