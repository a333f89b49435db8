// The form bench_orca_keys types into: a column of boxes, Tab from each to the next. "plain": a
// window of the toolkit's own; "queue": a window of the program's forms layer, whose keys go
// through the queue of keys typed ahead (forms/focus/TypeAhead.h). Prints "filled" once every box
// holds its figure (paceFigure), and ends.

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cstdio>
#include <cstring>
#include <vector>

#include "forms/Form.h"
#include "pace/PaceFigures.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool queue = argc > 1 && std::strcmp(argv[1], "queue") == 0;
    const int count = argc > 2 ? std::atoi(argv[2]) : 40;
    QWidget* window = queue ? new forms::Form : new QWidget;
    window->setWindowTitle(QStringLiteral("Pace form"));
    auto* column = new QVBoxLayout(window);
    std::vector<QLineEdit*> boxes;
    for (int i = 0; i < count; ++i) {
        auto* box = new QLineEdit(window);
        box->setAccessibleName(QStringLiteral("Box %1").arg(i + 1));
        column->addWidget(box);
        boxes.push_back(box);
    }
    const auto filled = [&] {
        for (int i = 0; i < count; ++i) {
            if (boxes[size_t(i)]->text() != QString::fromStdString(paceFigure(i))) return false;
        }
        return true;
    };
    for (QLineEdit* box : boxes) {
        QObject::connect(box, &QLineEdit::textChanged, &app, [&] {
            if (!filled()) return;
            std::puts("filled");
            std::fflush(stdout);
            app.quit();
        });
    }
    window->show();
    boxes.front()->setFocus();
    return app.exec();
}
