#pragma once
// The export screen's selection, apart from its widgets: the LEA tree and the program tree with
// their three-state checks, the LEA row table beside the LEA tree, the Start command's tests on
// the two trees, and the read-outs the export run calls back.
//
// A tree holds its nodes in the order they were added (index 0 is the root); a node's state is
// None, Some or All. Leaves hold only None or All. After every toggle a node with children is All
// when all its children are All, None when all are None, and Some otherwise.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/export/ExportRun.h"

namespace app {
class clsGlobalParam;
}

namespace app::exporting {

enum class Check { None, Some, All };

struct SelNode {
    std::string key, text;
    Check state = Check::None;
    int parent = -1;
    std::vector<int> children;
    bool expanded = false;
};

class SelectionTree {
  public:
    // Adds a node under `parent` (-1 for the root); returns its index.
    int add(int parent, const std::string& key, const std::string& text, bool expanded = false);
    // The index of the node with `key` (exact), -1 when there is none.
    int find(const std::string& key) const;
    const SelNode& node(int i) const { return nodes_.at(i); }
    int count() const { return static_cast<int>(nodes_.size()); }
    Check state(const std::string& key) const;
    void setState(int i, Check s) { nodes_.at(i).state = s; }

    // Toggles a node and propagates: a partly selected root clears, anything else partly or not
    // selected becomes All, an All node None.
    void changeStatus(int i);
    void checkChildrenNode(int i);
    void checkParentNode(int i);

  private:
    std::vector<SelNode> nodes_;
};

// One row of the LEA row table: 0 district id, 1 school id (7 digits), 2 district name, 3 school
// name, 4 county id, 5 prior-year corrected, 6 LEA type, 7 SELPA district region, 8 AU county,
// 9 selection flag. Root and group rows read "DUMMY" and "0".
using LeaRow = std::array<std::string, 10>;
using TextRows = std::vector<std::vector<std::string>>;

class ExportSelection {
  public:
    // `gparam` is the opener's record, held by reference; `pyP2` whether the prior-year P-2
    // correction period is current.
    explicit ExportSelection(const clsGlobalParam& gparam, bool pyP2 = false);

    // The load: both trees filled from the shared connection, every node None.
    void load();
    void populateLEAs();
    void populatePrograms();

    // The opener's parameter record.
    const clsGlobalParam& gparam() const { return g_; }
    SelectionTree& leaTree() { return lea_; }
    SelectionTree& programTree() { return program_; }
    const std::vector<LeaRow>& leaRows() const { return leaRows_; }
    bool chartersListed() const { return chartersListed_; }

    // A click on a node's picture (or a space on the current node): the toggle, then the SELPA
    // exclusion and its reverse rule.
    void clickPicture(SelectionTree& tree, int node);

    // "(21,41,88)" from the selected form nodes; empty text when none.
    static std::string getSelectedFormNos(const SelectionTree& programs);
    // Column 9 of the LEA rows from the LEA tree.
    void arrangeSelectedLEAs();

    static bool treesAreBalanced(const SelectionTree& leas, const SelectionTree& programs);
    static int16_t getExportType(const SelectionTree& leas);
    static int16_t getProgramExportType(const SelectionTree& programs);

    // What Start hands the export run for the trees as they stand, once its checks have passed:
    // the LEA rows' selection column written (arrangeSelectedLEAs), the selected form numbers,
    // the flags and the program export type.
    ExportRunArgs startArgs(bool priorYearCorrection);

    // The export run's call-backs.
    TextRows getSelectedALL();
    TextRows getSelectedProgramALL(const std::string& formNos);
    static bool bInArray(const std::vector<std::string>& values, const std::string& value);
    bool invalidLeaSharedProgram(int16_t formNo, int16_t leaType) const;

    int16_t selectedLeaCount = 0;
    int16_t selectedProgramCount = 0;

  private:
    void leaGroup(const std::string& group, const std::string& sql,
                  const std::vector<int32_t>& ids, bool charter);
    void programCategory(int group, const std::string& groupKey, const std::string& category,
                         const std::string& where);

    const clsGlobalParam& g_;
    bool pyP2_;
    SelectionTree lea_, program_;
    std::vector<LeaRow> leaRows_;
    bool chartersListed_ = false;
};

}  // namespace app::exporting
