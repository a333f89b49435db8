-- Certified export and import.

-- Table of contents of certified exports: one row per form group, LEA, year and period. Rows are
-- inserted by position, so the column order binds. No key.
CREATE TABLE EXPORT_FILE_INFO (
    form_group_name TEXT(64) COLLATE NOCASE,
    FISCAL_YEAR LONG,
    PERIOD_ID LONG,
    COUNTY_ID LONG,
    SCHOOL_DISTRICT_ID LONG,
    SCHOOL_ID LONG,
    SCHOOL_NAME TEXT(100) COLLATE NOCASE,
    SCHOOL_DISTRICT_NAME TEXT(100) COLLATE NOCASE,
    CERTIFICATE LONG,
    CERTIFIED_DATE DATETIME,
    CONTACT TEXT(50) COLLATE NOCASE,
    PHONE TEXT(30) COLLATE NOCASE,
    FAX TEXT(30) COLLATE NOCASE,
    EMAIL TEXT(100) COLLATE NOCASE,
    IMPORTED TEXT(1) COLLATE NOCASE
);

-- The contact person that came with an LEA's certified data, one row per LEA and period.
CREATE TABLE ImportContactInfo (
    county_id LONG NOT NULL,
    school_district_id LONG NOT NULL,
    SCHOOL_DISTRICT_NAME TEXT(100) COLLATE NOCASE,
    SCHOOL_NAME TEXT(100) COLLATE NOCASE,
    school_id LONG NOT NULL,
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    CERTIFIED_DATE DATETIME,
    CONTACT TEXT(50) COLLATE NOCASE,
    PHONE TEXT(30) COLLATE NOCASE,
    FAX TEXT(30) COLLATE NOCASE,
    EMAIL TEXT(100) COLLATE NOCASE,
    PRIMARY KEY (county_id, school_district_id, school_id, FISCAL_YEAR, PERIOD_ID)
);

-- The county's choice of the small-school funding model for an LEA and period (school_id 0 for a
-- district or county office). Only the certified import writes it; nothing stamps CERT_KEY.
CREATE TABLE COUNTYMODEL (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    FundingModel SHORT,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);
