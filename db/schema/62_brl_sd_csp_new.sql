-- The class size penalties report (form 24) of a district, all in one table: kindergarten ('K')
-- and grades one to three ('O') class lines, one per average class enrolment size and fraction of
-- the period in session, kept apart for the full second period (FULL_PERIOD 0) and less than it
-- (1); the grades four to eight totals ('F': pupils enrolled in AVG_CLASS_ENROLL_SIZE, full-time
-- equivalent teachers in FRACTION_IN_SESSION); and the excluded necessary small schools ('S', one
-- row per school, SCHOOL_ID the school). CERT_KEY is stamped over the other columns when a row is
-- saved.
CREATE TABLE BRL_SD_CSP_NEW (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    GRADE TEXT(1) COLLATE NOCASE NOT NULL,
    FULL_PERIOD SHORT,
    AVG_CLASS_ENROLL_SIZE DOUBLE,
    NO_CLASSES_SIZE DOUBLE,
    FRACTION_IN_SESSION DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, GRADE,
                 FULL_PERIOD, AVG_CLASS_ENROLL_SIZE, FRACTION_IN_SESSION)
);
