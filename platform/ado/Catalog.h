#pragma once
// A small ADOX catalog over a connection: the tables (and views) with their columns in ordinal
// order and their indexes (the primary key as the index "PrimaryKey"). Appending a new Table to
// Tables creates it in the database with its columns and indexes; appending a column or an index
// to a table that exists adds it there (a primary key rebuilds the table around it).
// Objects are held by std::shared_ptr.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ado/Enums.h"
#include "vb/Variant.h"

namespace ado {

class Connection;
class Catalog;
class Table;

class Column : public vb::Object {
  public:
    explicit Column(std::string name = {}, int type = adVarWChar, long definedSize = 0);

    const std::string& Name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    int Type() const { return type_; }
    void setType(int t) { type_ = t; }
    long DefinedSize() const { return size_; }
    void setDefinedSize(long s) { size_ = s; }
    // adColNullable (2) lets the column hold Null; without it the column is NOT NULL.
    long Attributes() const { return attributes_; }
    void setAttributes(long a) { attributes_ = a; }
    int Precision() const { return precision_; }
    void setPrecision(int p) { precision_ = p; }
    int NumericScale() const { return scale_; }
    void setNumericScale(int s) { scale_ = s; }
    bool AutoIncrement() const { return autoIncrement_; }  // a counter
    void setAutoIncrement(bool a) { autoIncrement_ = a; }

    // The column's declaration in a CREATE TABLE ("\"NAME\" TEXT(50) COLLATE NOCASE NOT NULL").
    std::string declaration() const;

  private:
    std::string name_;
    int type_;
    long size_;
    long attributes_ = 0;
    int precision_ = 0;
    int scale_ = 0;
    bool autoIncrement_ = false;
};

using ColumnPtr = std::shared_ptr<Column>;

class Columns {
  public:
    explicit Columns(Table* owner) : owner_(owner) {}
    long Count() const { return static_cast<long>(items_.size()); }
    ColumnPtr Item(long index) const;  // Err 3265 out of range or unknown
    ColumnPtr Item(std::string_view name) const;
    ColumnPtr operator[](long index) const { return Item(index); }
    ColumnPtr operator[](int index) const { return Item(static_cast<long>(index)); }
    ColumnPtr operator[](std::string_view name) const { return Item(name); }
    ColumnPtr operator[](const char* name) const { return Item(std::string_view(name)); }
    void Append(ColumnPtr column);
    void Append(const std::string& name, int type = adVarWChar, long definedSize = 0);

  private:
    friend class Table;
    Table* owner_;  // nullptr for the columns of an index
    std::vector<ColumnPtr> items_;
};

class Index : public vb::Object {
  public:
    explicit Index(std::string name = {});
    const std::string& Name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    bool PrimaryKey() const { return primaryKey_; }
    void setPrimaryKey(bool p) { primaryKey_ = p; }
    bool Unique() const { return unique_ || primaryKey_; }
    void setUnique(bool u) { unique_ = u; }
    ado::Columns& Columns() { return columns_; }
    const ado::Columns& Columns() const { return columns_; }

  private:
    std::string name_;
    bool primaryKey_ = false;
    bool unique_ = false;
    ado::Columns columns_{nullptr};
};

using IndexPtr = std::shared_ptr<Index>;

class Indexes {
  public:
    explicit Indexes(Table* owner) : owner_(owner) {}
    long Count() const { return static_cast<long>(items_.size()); }
    IndexPtr Item(long index) const;
    IndexPtr Item(std::string_view name) const;
    IndexPtr operator[](long index) const { return Item(index); }
    IndexPtr operator[](int index) const { return Item(static_cast<long>(index)); }
    IndexPtr operator[](std::string_view name) const { return Item(name); }
    IndexPtr operator[](const char* name) const { return Item(std::string_view(name)); }
    void Append(IndexPtr index);

  private:
    friend class Table;
    Table* owner_;
    std::vector<IndexPtr> items_;
};

class Table : public vb::Object {
  public:
    explicit Table(std::string name = {});
    ~Table() override;

    const std::string& Name() const { return name_; }
    void setName(std::string n);
    // "TABLE", "VIEW", "SYSTEM TABLE", "ACCESS TABLE"
    const std::string& Type() const { return type_; }
    ado::Columns& Columns();
    ado::Indexes& Indexes();
    Catalog* ParentCatalog() const { return catalog_; }

  private:
    friend class Catalog;
    friend class Tables;
    friend class Columns;
    friend class Indexes;
    void load();
    void create();
    void addColumn(const Column& c);
    void addIndex(const Index& index);
    std::string createText(const std::string& name, const Index* primaryKey) const;

    std::string name_;
    std::string type_ = "TABLE";
    ado::Columns columns_{this};
    ado::Indexes indexes_{this};
    Catalog* catalog_ = nullptr;  // set while the table exists in the catalog's database
    bool loaded_ = true;
};

using TablePtr = std::shared_ptr<Table>;

class Tables {
  public:
    explicit Tables(Catalog* owner) : owner_(owner) {}
    long Count();
    TablePtr Item(long index);
    TablePtr Item(std::string_view name);  // Err 3265 for a name that is no table
    TablePtr operator[](long index) { return Item(index); }
    TablePtr operator[](int index) { return Item(static_cast<long>(index)); }
    TablePtr operator[](std::string_view name) { return Item(name); }
    TablePtr operator[](const char* name) { return Item(std::string_view(name)); }
    // Creates the table in the database; an existing name raises.
    void Append(TablePtr table);
    void Delete(std::string_view name);  // DROP TABLE
    void Refresh();

  private:
    friend class Catalog;
    void ensure();
    Catalog* owner_;
    std::vector<TablePtr> items_;
    bool loaded_ = false;
};

class Catalog : public vb::Object {
  public:
    Catalog();
    ~Catalog() override;

    std::shared_ptr<Connection> ActiveConnection() const { return connection_; }
    void setActiveConnection(std::shared_ptr<Connection> c);
    void setActiveConnection(const std::string& connectionString);  // opens a connection
    // Err 3709 while the catalog is not bound to an open connection.
    ado::Tables& Tables();
    Connection& connection() const;

  private:
    std::shared_ptr<Connection> connection_;
    ado::Tables tables_{this};
};

using CatalogPtr = std::shared_ptr<Catalog>;

}  // namespace ado
