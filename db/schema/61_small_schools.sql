-- The new necessary small continuation high schools of a district (form 110; its elementary and
-- high school siblings are in 08_att_sd.sql): one row per school, SCHOOL_ID the school. Then the
-- district's school list, one row per school, which the list check compares with the three
-- small-school tables.
CREATE TABLE BRL_SD_NSCHS_ADA (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    DaterApproved DATETIME,
    NumberOfTeacher DOUBLE,
    HIGH_ADA DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);

CREATE TABLE DistSchlLimitK12 (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);
