#pragma once
// A folder the runtime works with: a subfolder of the program folder unless the program (or a
// test) sets another one.

#include <QMutex>
#include <QString>

namespace report::detail {

class FolderSetting {
  public:
    explicit FolderSetting(const char* subfolder) : subfolder_(subfolder) {}
    QString get() const;
    void set(const QString& folder);  // empty: back to the program folder's subfolder

  private:
    mutable QMutex mutex_;
    const char* subfolder_;
    QString folder_;
};

}  // namespace report::detail
