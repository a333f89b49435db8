// A plain form of the toolkit, for the desktop tests that hear what orca says of a window as it
// opens beside what it says of the program's own: a window titled "Plain form" with one line edit
// named "A-1", which has the focus. It runs until it is ended.
#include <QApplication>
#include <QLineEdit>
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
    form.resize(300, 80);
    form.show();
    box->setFocus();
    return app.exec();
}
