-- The sources of the grouped small-school and county-program prints. Each keeps the names the
-- prints' commands filter on: the directory's and the table's key columns under their table's
-- name ("qvn_leas.county_id"), as a joined query names a column that two tables share, beside the
-- plain columns the count of printed rows reads. The directory is joined on the fiscal year, so
-- that a directory of two years gives every row once.

-- The necessary small schools of a district (one row per school): the district's directory row
-- gives the group (county and district type), the school's own row its name.
CREATE VIEW BRL_SD_NSES_ADA_Summary AS
SELECT
    q.COUNTY_ID AS "qvn_leas.county_id",
    q.SCHOOL_DISTRICT_ID AS "qvn_leas.school_district_id",
    q.FISCAL_YEAR AS "qvn_leas.fiscal_year",
    n.PERIOD_ID AS "BRL_SD_NSES_ADA.period_id",
    n.COUNTY_ID AS county_id,
    n.FISCAL_YEAR AS fiscal_year,
    n.PERIOD_ID AS period_id,
    n.SCHOOL_DISTRICT_ID AS school_district_id,
    q.COUNTY_NAME AS county_name,
    q.DISTRICT_TYPE AS DISTRICT_TYPE,
    q.SCHOOL_DISTRICT_NAME AS school_district_name,
    n.SCHOOL_ID AS school_id,
    s.SCHOOL_NAME AS school_name,
    n.NumberOfTeacher AS numberofteacher,
    n.ELEM_ADA_GRADEK8 AS ELEM_ADA_GRADEK8
FROM BRL_SD_NSES_ADA n
JOIN QVN_LEAS q ON q.FISCAL_YEAR = n.FISCAL_YEAR AND q.COUNTY_ID = n.COUNTY_ID
    AND q.SCHOOL_DISTRICT_ID = n.SCHOOL_DISTRICT_ID AND q.SCHOOL_ID = 0 AND q.LEA_TYPE = 3
LEFT JOIN QVN_LEAS s ON s.FISCAL_YEAR = n.FISCAL_YEAR AND s.COUNTY_ID = n.COUNTY_ID
    AND s.SCHOOL_DISTRICT_ID = n.SCHOOL_DISTRICT_ID AND s.SCHOOL_ID = n.SCHOOL_ID AND s.LEA_TYPE = 4;

CREATE VIEW BRL_SD_NSHS_ADA_Summary AS
SELECT
    q.COUNTY_ID AS "qvn_leas.county_id",
    q.SCHOOL_DISTRICT_ID AS "qvn_leas.school_district_id",
    q.FISCAL_YEAR AS "qvn_leas.fiscal_year",
    n.PERIOD_ID AS "BRL_SD_NSHS_ADA.period_id",
    n.COUNTY_ID AS county_id,
    n.FISCAL_YEAR AS fiscal_year,
    n.PERIOD_ID AS period_id,
    n.SCHOOL_DISTRICT_ID AS school_district_id,
    q.COUNTY_NAME AS county_name,
    q.DISTRICT_TYPE AS DISTRICT_TYPE,
    q.SCHOOL_DISTRICT_NAME AS school_district_name,
    n.SCHOOL_ID AS school_id,
    s.SCHOOL_NAME AS school_name,
    n.NumberOfTeacher AS numberofteacher,
    n.HIGH_ADA_GRADE9TO12 AS HIGH_ADA_GRADE9TO12
FROM BRL_SD_NSHS_ADA n
JOIN QVN_LEAS q ON q.FISCAL_YEAR = n.FISCAL_YEAR AND q.COUNTY_ID = n.COUNTY_ID
    AND q.SCHOOL_DISTRICT_ID = n.SCHOOL_DISTRICT_ID AND q.SCHOOL_ID = 0 AND q.LEA_TYPE = 3
LEFT JOIN QVN_LEAS s ON s.FISCAL_YEAR = n.FISCAL_YEAR AND s.COUNTY_ID = n.COUNTY_ID
    AND s.SCHOOL_DISTRICT_ID = n.SCHOOL_DISTRICT_ID AND s.SCHOOL_ID = n.SCHOOL_ID AND s.LEA_TYPE = 4;

CREATE VIEW BRL_SD_NSCHS_ADA_Summary AS
SELECT
    q.COUNTY_ID AS "qvn_leas.county_id",
    q.SCHOOL_DISTRICT_ID AS "qvn_leas.school_district_id",
    q.FISCAL_YEAR AS "qvn_leas.fiscal_year",
    n.PERIOD_ID AS "BRL_SD_NSCHS_ADA.period_id",
    n.COUNTY_ID AS county_id,
    n.FISCAL_YEAR AS fiscal_year,
    n.PERIOD_ID AS period_id,
    n.SCHOOL_DISTRICT_ID AS school_district_id,
    q.COUNTY_NAME AS county_name,
    q.DISTRICT_TYPE AS DISTRICT_TYPE,
    q.SCHOOL_DISTRICT_NAME AS school_district_name,
    n.SCHOOL_ID AS school_id,
    s.SCHOOL_NAME AS school_name,
    n.NumberOfTeacher AS numberofteacher,
    n.HIGH_ADA AS HIGH_ADA,
    n.DATERAPPROVED AS DaterApproved
FROM BRL_SD_NSCHS_ADA n
JOIN QVN_LEAS q ON q.FISCAL_YEAR = n.FISCAL_YEAR AND q.COUNTY_ID = n.COUNTY_ID
    AND q.SCHOOL_DISTRICT_ID = n.SCHOOL_DISTRICT_ID AND q.SCHOOL_ID = 0 AND q.LEA_TYPE = 3
LEFT JOIN QVN_LEAS s ON s.FISCAL_YEAR = n.FISCAL_YEAR AND s.COUNTY_ID = n.COUNTY_ID
    AND s.SCHOOL_DISTRICT_ID = n.SCHOOL_DISTRICT_ID AND s.SCHOOL_ID = n.SCHOOL_ID AND s.LEA_TYPE = 4;

-- A charter school's county-program row with its tracks, one row per track. A school without
-- tracks keeps its row, with empty track columns, so that its report shows the "0.00" labels.
-- Every SciCs column comes under its own name; the track's label is "Single Track" for track 0
-- and "Track A" to "Track E" for the tracks of a multi-track school.
CREATE VIEW ScicsIncludeTrack AS
SELECT
    s.COUNTY_ID AS "scics.county_id",
    s.SCHOOL_ID AS "scics.school_id",
    s.SCHOOL_DISTRICT_ID AS "scics.school_district_id",
    s.FISCAL_YEAR AS "scics.fiscal_year",
    s.PERIOD_ID AS "scics.period_id",
    s.CERT_KEY AS "scics.CERT_KEY",
    s.*,
    t.TrackNumber AS TrackNumber,
    CASE t.TrackNumber WHEN 0 THEN 'Single Track' WHEN 1 THEN 'Track A' WHEN 2 THEN 'Track B'
        WHEN 3 THEN 'Track C' WHEN 4 THEN 'Track D' WHEN 5 THEN 'Track E' END AS MyTrack,
    t.NumberOfSchDayST AS NumberOfSchDayST,
    t.NumberOfSchDayMT AS NumberOfSchDayMT,
    t.CtySchlTutFund AS CtySchlTutFund,
    t.ClassCtySchlTutFund AS ClassCtySchlTutFund,
    t.JuvHallsHomes AS JuvHallsHomes,
    t.ClassJuvHallsHomes AS ClassJuvHallsHomes,
    t.CtyGrpHome AS CtyGrpHome,
    t.ClassCtyGrpHome AS ClassCtyGrpHome,
    t.CommSchlProbation AS CommSchlProbation,
    t.ClassCommSchlProbation AS ClassCommSchlProbation,
    t.CommSchlPup AS CommSchlPup,
    t.ClassCommSchlPup AS ClassCommSchlPup,
    t.CommSchlPupHomeless AS CommSchlPupHomeless,
    t.ClassCommSchlPupHomeless AS ClassCommSchlPupHomeless,
    t.Opportunity AS Opportunity,
    t.ClassOpportunity AS ClassOpportunity,
    t.SpecializedSchool AS SpecializedSchool,
    t.ClassSpecializedSchool AS ClassSpecializedSchool,
    t.Technical AS Technical,
    t.ClassTechnical AS ClassTechnical,
    t.OrvSafe AS OrvSafe,
    t.ClassOrvSafe AS ClassOrvSafe,
    t.CDSMandExp AS CDSMandExp,
    t.ClassCDSMandExp AS ClassCDSMandExp,
    t.CDSAllOtherPupil AS CDSAllOtherPupil,
    t.ClassCDSAllOtherPupil AS ClassCDSAllOtherPupil,
    t.CDSMandExp5thHr AS CDSMandExp5thHr,
    t.ClassCDSMandExp5thHr AS ClassCDSMandExp5thHr,
    t.CDSMandExp6thHr AS CDSMandExp6thHr,
    t.ClassCDSMandExp6thHr AS ClassCDSMandExp6thHr,
    t.CDSAllOtherPupil5thHr AS CDSAllOtherPupil5thHr,
    t.ClassCDSAllOtherPupil5thHr AS ClassCDSAllOtherPupil5thHr,
    t.CDSAllOtherPupil6thHr AS CDSAllOtherPupil6thHr,
    t.ClassCDSAllOtherPupil6thHr AS ClassCDSAllOtherPupil6thHr,
    t.ROCP AS ROCP,
    t.ClassROCP AS ClassROCP,
    t.AdultsCorr AS AdultsCorr,
    t.ClassAdultsCorr AS ClassAdultsCorr,
    t.HandicappedAdults AS HandicappedAdults,
    t.ClassHandicappedAdults AS ClassHandicappedAdults,
    t.Adults AS Adults,
    t.ClassAdults AS ClassAdults,
    t.OrvWorksROCP AS OrvWorksROCP,
    t.ClassOrvWorksROCP AS ClassOrvWorksROCP,
    t.OrvWorksAdults AS OrvWorksAdults,
    t.ClassOrvWorksAdults AS ClassOrvWorksAdults
FROM SciCs s
LEFT JOIN ScicsTrack t ON t.FISCAL_YEAR = s.FISCAL_YEAR AND t.PERIOD_ID = s.PERIOD_ID
    AND t.COUNTY_ID = s.COUNTY_ID AND t.SCHOOL_DISTRICT_ID = s.SCHOOL_DISTRICT_ID
    AND t.SCHOOL_ID = s.SCHOOL_ID;
