#include "app/screens/sped_placements/frmProviderChoice.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

#include "app/data/ParamQuery.h"
#include "vb/Conversion.h"

namespace app {

namespace {

struct ListColumns {
    const char* table;
    const char* code;
    const char* name;
};

ListColumns columnsOf(const std::string& listTable) {
    if (listTable == "QVNNPA") return {"QVNNPA", "NPACODE", "NPANAME"};
    if (listTable == "QVNLCI") return {"QVNLCI", "LCILICENSENUMBER", "LCINAME"};
    return {"QVNNPS", "NPSCODE", "NPSNAME"};
}

}  // namespace

std::vector<std::pair<QString, QString>> providerList(const std::string& listTable) {
    const ListColumns c = columnsOf(listTable);
    std::vector<std::pair<QString, QString>> out;
    auto rs = paramquery::readDetached(std::string("select ") + c.code + " as code, " + c.name +
                                       " as name from " + c.table + " order by " + c.name + ", " +
                                       c.code);
    for (; rs && !rs->IsEOF(); rs->MoveNext()) {
        out.emplace_back(QString::fromStdString(vb::TextOf(rs->Value("code"))),
                         QString::fromStdString(vb::TextOf(rs->Value("name"))));
    }
    return out;
}

ProviderChoice chooseProvider(const std::string& /*table*/) {
    const auto providers = providerList("QVNNPS");
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Select Provider"));
    auto* form = new QFormLayout(&dialog);
    auto* list = new QComboBox(&dialog);
    list->addItem(QStringLiteral("(New provider)"));
    for (const auto& [code, name] : providers) list->addItem(name + QStringLiteral("  ") + code);
    auto* name = new QLineEdit(&dialog);
    auto* code = new QLineEdit(&dialog);
    auto* address = new QLineEdit(&dialog);
    auto* city = new QLineEdit(&dialog);
    auto* state = new QLineEdit(&dialog);
    auto* zip = new QLineEdit(&dialog);
    name->setMaxLength(100);
    code->setMaxLength(20);
    address->setMaxLength(100);
    city->setMaxLength(50);
    state->setMaxLength(20);
    zip->setMaxLength(10);
    form->addRow(QStringLiteral("Provider"), list);
    form->addRow(QStringLiteral("Name"), name);
    form->addRow(QStringLiteral("Certification Code"), code);
    form->addRow(QStringLiteral("Address"), address);
    form->addRow(QStringLiteral("City"), city);
    form->addRow(QStringLiteral("State"), state);
    form->addRow(QStringLiteral("Zip Code"), zip);
    // A provider of the list gives its name and code; a new one has them typed.
    QObject::connect(list, &QComboBox::currentIndexChanged, &dialog, [&](int index) {
        const bool typed = index <= 0;
        name->setReadOnly(!typed);
        code->setReadOnly(!typed);
        if (!typed) {
            name->setText(providers[static_cast<size_t>(index - 1)].second);
            code->setText(providers[static_cast<size_t>(index - 1)].first);
        }
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    ProviderChoice choice;
    if (dialog.exec() != QDialog::Accepted) return choice;
    choice.chosen = true;
    choice.provider = {name->text().trimmed(), address->text().trimmed(), city->text().trimmed(),
                       state->text().trimmed(), zip->text().trimmed(), code->text().trimmed()};
    choice.userAdded = list->currentIndex() <= 0 ? int16_t{-1} : int16_t{0};
    return choice;
}

}  // namespace app
