#pragma once
// The look of the focus on a grid, list or tree: how a clerk sees at a glance which of a window's
// lists has the focus, and on which row or item, as a text box shows its caret. Every list-like
// control of the program installs it and draws it at the end of its painting.
//
// - While the control has the focus, its current row (a grid, a list) or item (a tree) is framed
//   in the palette's text colour, kFrameWidth pixels wide, over the selection; without a current
//   row in view, its inside edge is, so an empty list with the focus still shows it. The
//   selection shows in the palette's highlight colours.
// - A control that is not its window's focus control shows no frame and its selection in grey:
//   the list whose rows are coloured has the focus.
// - A window that gives the activation away (a box, another program) loses the frame, as a text
//   box its caret, but keeps its control's selection in the highlight colours, where the focus
//   comes back. A window whose menus are walked by key keeps the frame.
// States: held (the window's focus control: highlight colours) and shown (held in the active
// window: framed); shown implies held.

#include <QObject>
#include <QRect>

class QAbstractItemView;

namespace forms::focus {

class FocusMark : public QObject {
    Q_OBJECT
  public:
    static constexpr int kFrameWidth = 2;

    // Gives `view` its mark (owned by the view), once.
    static FocusMark* install(QAbstractItemView* view);
    // The view's mark, nullptr when it has none.
    static FocusMark* of(const QAbstractItemView* view);

    void paint() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit FocusMark(QAbstractItemView* view);
    // Where the frame goes, in the viewport's coordinates.
    QRect frameRect() const;
    // The view is still a view (not being destroyed).
    bool alive() const;
    void refresh();
    void setSelectionColours(bool focused);

    QAbstractItemView* view_;
    bool held_ = false;
    bool shown_ = false;
};

}  // namespace forms::focus
