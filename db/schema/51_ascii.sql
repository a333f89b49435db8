-- The provider lists that the ASCII import checks special education rows against: nonpublic
-- schools (NPS), nonpublic agencies (NPA) and licensed children's institutions (LCI), each a code
-- with its name. Names compare without regard to case.
CREATE TABLE QVNNPS (
    NPSCODE TEXT(20) COLLATE NOCASE NOT NULL PRIMARY KEY,
    NPSNAME TEXT(100) COLLATE NOCASE
);

CREATE TABLE QVNNPA (
    NPACODE TEXT(20) COLLATE NOCASE NOT NULL PRIMARY KEY,
    NPANAME TEXT(100) COLLATE NOCASE
);

CREATE TABLE QVNLCI (
    LCILICENSENUMBER TEXT(20) COLLATE NOCASE NOT NULL PRIMARY KEY,
    LCINAME TEXT(100) COLLATE NOCASE
);
