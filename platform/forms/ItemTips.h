#pragma once
// The tool tip of an item whose text a list, tree or table does not show whole: the text is wider
// than its cell (cut at its end or in its middle), or the cell runs past the view's edge. The tip
// is the whole text; an item that shows whole shows no tip, and one with a tip of its own (the
// model's tool tip) keeps it.

class QAbstractItemView;

namespace forms {

// From now on, for as long as `view` lives.
void tipCutItems(QAbstractItemView& view);

}  // namespace forms
