#include "report/Section.h"

namespace report {

Section::Section(SectionKind kind, const QString& name) : kind_(kind), name_(name) {}

Control& Section::add(std::unique_ptr<Control> control) {
    if (Controls().find(control->Name())) {
        throw vb::Err(vb::errnum::InvalidProcedureCall,
                      QStringLiteral("Section '%1' has two controls named '%2'")
                          .arg(name_, control->Name())
                          .toStdString());
    }
    controls_.push_back(std::move(control));
    return *controls_.back();
}

}  // namespace report
