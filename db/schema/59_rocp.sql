-- The small high schools of a ROC/P (forms 95 and 96): one row per LEA, period, small high school
-- (SCHOOL_ID), ROC/P and member district, lines A-1 to A-4.
CREATE TABLE RocpSchool (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    ROP LONG NOT NULL,
    ROP_DISTRICT LONG NOT NULL,
    ROCPTYPE SHORT,
    ROPNAME TEXT(100) COLLATE NOCASE,
    ROPDISTNAME TEXT(100) COLLATE NOCASE,
    HIGHSCHOOL TEXT(100) COLLATE NOCASE,
    PriorYearConcurrentlyEnrolledAnnualROCP DOUBLE,
    TotalGrades9to12ADASmallHighSchool DOUBLE,
    ConcurrentlyEnrolledAnnualROCPADASmallHighSchool DOUBLE,
    NumberROCPCertifiedEmployeesSmallHighSchool DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, ROP,
                 ROP_DISTRICT)
);
