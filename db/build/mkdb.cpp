// mkdb: builds the shipped database from the schema and seed files of db/, or prints the layout
// of a database file (what tests/db/layouts/ records for each layout version).
#include <cstring>
#include <iostream>

#include "build/DatabaseBuilder.h"
#include "upgrade/DatabaseUpgrade.h"

int main(int argc, char** argv) {
    const bool layout = argc == 3 && std::strcmp(argv[1], "--layout") == 0;
    if (argc != 3) {
        std::cerr << "usage: mkdb <db source folder> <database file>\n"
                     "       mkdb --layout <database file>\n";
        return 2;
    }
    try {
        if (layout)
            std::cout << rwdb::layoutSql(argv[2]);
        else
            rwdb::buildDatabase(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "mkdb: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
