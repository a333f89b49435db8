#pragma once
// ado::Command with typed positional parameters: the safe way to put outside values into SQL.
// Each '?' of CommandText takes the next parameter's value, converted to the parameter's type
// (adInteger, adVarChar, adDouble, adDate, ...); a value that does not fit raises vb::Err before
// anything runs. Held by std::shared_ptr, as are its parameters.
//
//   auto cmd = std::make_shared<ado::Command>();
//   cmd->setActiveConnection(conn);
//   cmd->setCommandText("INSERT INTO Error_Log VALUES(?, ?)");
//   auto year = cmd->CreateParameter("FiscalYear", ado::adInteger);
//   cmd->Parameters().Append(year);
//   ...
//   year->setValue(2004);
//   cmd->Execute(nullptr, nullptr, ado::adExecuteNoRecords);

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ado/Enums.h"
#include "vb/Variant.h"

namespace ado {

class Connection;
class Recordset;

class Parameter : public vb::Object {
  public:
    Parameter(std::string name = {}, int type = adEmpty, int direction = adParamInput,
              long size = 0, vb::Variant value = {});

    const std::string& Name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    int Type() const { return type_; }
    void setType(int t) { type_ = t; }
    int Direction() const { return direction_; }
    void setDirection(int d) { direction_ = d; }
    long Size() const { return size_; }  // characters of a text parameter; 0: no limit
    void setSize(long s) { size_ = s; }
    const vb::Variant& Value() const { return value_; }
    void setValue(const vb::Variant& v) { value_ = v; }
    int Precision() const { return precision_; }
    void setPrecision(int p) { precision_ = p; }
    int NumericScale() const { return scale_; }
    void setNumericScale(int s) { scale_ = s; }

    // The value converted to Type (Null stays Null); vb::Err when it does not fit (a text longer
    // than Size included).
    vb::Variant boundValue() const;

  private:
    std::string name_;
    int type_;
    int direction_;
    long size_;
    vb::Variant value_;
    int precision_ = 0;
    int scale_ = -1;
};

using ParameterPtr = std::shared_ptr<Parameter>;

class Parameters {
  public:
    long Count() const { return static_cast<long>(items_.size()); }
    // Err 3265 for an unknown name (without regard to case) or an index out of range (0-based).
    ParameterPtr Item(long index) const;
    ParameterPtr Item(std::string_view name) const;
    ParameterPtr operator[](long index) const { return Item(index); }
    ParameterPtr operator[](int index) const { return Item(static_cast<long>(index)); }
    ParameterPtr operator[](std::string_view name) const { return Item(name); }
    ParameterPtr operator[](const char* name) const { return Item(std::string_view(name)); }
    void Append(ParameterPtr p);
    void Delete(long index);
    void Delete(std::string_view name);
    void Refresh() {}

  private:
    std::vector<ParameterPtr> items_;
};

class Command : public vb::Object {
  public:
    Command();
    ~Command() override;

    std::shared_ptr<Connection> ActiveConnection() const { return connection_; }
    void setActiveConnection(std::shared_ptr<Connection> c) { connection_ = std::move(c); }
    const std::string& CommandText() const { return text_; }
    void setCommandText(std::string t) { text_ = std::move(t); }
    int CommandType() const { return type_; }
    void setCommandType(int t) { type_ = t; }
    bool Prepared() const { return prepared_; }
    void setPrepared(bool p) { prepared_ = p; }  // statements are always kept prepared

    ado::Parameters& Parameters() { return parameters_; }
    const ado::Parameters& Parameters() const { return parameters_; }
    ParameterPtr CreateParameter(std::string name = {}, int type = adEmpty,
                                 int direction = adParamInput, long size = 0,
                                 vb::Variant value = {}) const;

    // Runs CommandText with the parameters' values (or with `values`, in order, when given). A
    // query gives a static, read-only recordset (nullptr with adExecuteNoRecords); any other
    // statement nullptr. vb::Err with the provider's message and the statement text (never the
    // values) when the database refuses it.
    std::shared_ptr<Recordset> Execute(long* recordsAffected = nullptr,
                                       const vb::VariantArray* values = nullptr,
                                       int options = adOptionUnspecified);

    // The converted values of the parameters, in order.
    std::vector<vb::Variant> parameterValues() const;

  private:
    std::shared_ptr<Connection> connection_;
    std::string text_;
    int type_ = adCmdUnknown;
    bool prepared_ = false;
    ado::Parameters parameters_;
};

using CommandPtr = std::shared_ptr<Command>;

}  // namespace ado
