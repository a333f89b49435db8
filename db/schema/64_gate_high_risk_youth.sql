-- GATE participation: the LEA's own row (SCHOOL_ID 0) per year and period, whose
-- GateParticipation is 1 when the LEA certifies line A-1, and one row per participating charter
-- school of a county (SCHOOL_ID the school, SCHOOL_DISTRICT_ID its own district, participation 0).
CREATE TABLE Gate (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    GateParticipation SHORT,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);

-- High-risk youth: one row per LEA, year and period with the days and hours of its first-time
-- offenders (FT, lines A-1 to A-5) and its transitioning youth (TY, lines B-1 to B-5).
CREATE TABLE HighRiskYouth (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    NumberOfSchDaysFT DOUBLE,
    SuppAcademicHoursFT DOUBLE,
    NonAcademicHoursInsDaysFT DOUBLE,
    NonAcademicHoursNonInsDaysFT DOUBLE,
    DaysOfEnrollmentFT DOUBLE,
    NumberOfSchDaysTY DOUBLE,
    SuppAcademicHoursTY DOUBLE,
    NonAcademicHoursInsDaysTY DOUBLE,
    NonAcademicHoursNonInsDaysTY DOUBLE,
    DaysOfEnrollmentTY DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);
