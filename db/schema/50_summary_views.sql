-- The summary sources: views over the directory and the entry tables that only the summary
-- reports read. Each joins QVN_LEAS on the LEA key and the fiscal year, so that a directory of
-- two years gives every row once. The commands of the summaries filter on the plain columns
-- county_id, fiscal_year, period_id and school_district_id of each view.
--
-- A line's total column T is the sum of its elementary and high school columns, a missing value
-- counting as 0.

-- District attendance: one row per district (school_id 0) and period.
CREATE VIEW ATT_SD_Summary AS
SELECT
    q.COUNTY_ID AS COUNTY_ID,
    q.COUNTY_NAME AS county_name,
    q.SCHOOL_DISTRICT_ID AS school_district_id,
    q.SCHOOL_DISTRICT_NAME AS school_district_name,
    q.FISCAL_YEAR AS fiscal_year,
    a.PERIOD_ID AS period_id,
    a.ELEM_REGSCHL_KINDER AS ELEM_REGSCHL_KINDER,
    a.HIGH_REGSCHL_KINDER AS HIGH_REGSCHL_KINDER,
    coalesce(a.ELEM_REGSCHL_KINDER, 0) + coalesce(a.HIGH_REGSCHL_KINDER, 0) AS REGSCHL_KINDER,
    a.ELEM_REGSCHL_GRADE1TO3 AS ELEM_REGSCHL_GRADE1TO3,
    a.HIGH_REGSCHL_GRADE1TO3 AS HIGH_REGSCHL_GRADE1TO3,
    coalesce(a.ELEM_REGSCHL_GRADE1TO3, 0) + coalesce(a.HIGH_REGSCHL_GRADE1TO3, 0) AS REGSCHL_GRADE1TO3,
    a.ELEM_REGSCHL_GRADE4TO6 AS ELEM_REGSCHL_GRADE4TO6,
    a.HIGH_REGSCHL_GRADE4TO6 AS HIGH_REGSCHL_GRADE4TO6,
    coalesce(a.ELEM_REGSCHL_GRADE4TO6, 0) + coalesce(a.HIGH_REGSCHL_GRADE4TO6, 0) AS REGSCHL_GRADE4TO6,
    a.ELEM_REGSCHL_GRADE7TO8 AS ELEM_REGSCHL_GRADE7TO8,
    a.HIGH_REGSCHL_GRADE7TO8 AS HIGH_REGSCHL_GRADE7TO8,
    coalesce(a.ELEM_REGSCHL_GRADE7TO8, 0) + coalesce(a.HIGH_REGSCHL_GRADE7TO8, 0) AS REGSCHL_GRADE7TO8,
    a.ELEM_REGSCHL_GRADE9TO12 AS ELEM_REGSCHL_GRADE9TO12,
    a.HIGH_REGSCHL_GRADE9TO12 AS HIGH_REGSCHL_GRADE9TO12,
    coalesce(a.ELEM_REGSCHL_GRADE9TO12, 0) + coalesce(a.HIGH_REGSCHL_GRADE9TO12, 0) AS REGSCHL_GRADE9TO12,
    a.ELEM_REGSCHL_CONT AS ELEM_REGSCHL_CONT,
    a.HIGH_REGSCHL_CONT AS HIGH_REGSCHL_CONT,
    coalesce(a.ELEM_REGSCHL_CONT, 0) + coalesce(a.HIGH_REGSCHL_CONT, 0) AS REGSCHL_CONT,
    a.ELEM_REGSCHL_OPP AS ELEM_REGSCHL_OPP,
    a.HIGH_REGSCHL_OPP AS HIGH_REGSCHL_OPP,
    coalesce(a.ELEM_REGSCHL_OPP, 0) + coalesce(a.HIGH_REGSCHL_OPP, 0) AS REGSCHL_OPP,
    a.ELEM_REGSCHL_HOME AS ELEM_REGSCHL_HOME,
    a.HIGH_REGSCHL_HOME AS HIGH_REGSCHL_HOME,
    coalesce(a.ELEM_REGSCHL_HOME, 0) + coalesce(a.HIGH_REGSCHL_HOME, 0) AS REGSCHL_HOME,
    a.ELEM_SP_EDU_SP_DAY_CLASS AS ELEM_SP_EDU_SP_DAY_CLASS,
    a.HIGH_SP_EDU_SP_DAY_CLASS AS HIGH_SP_EDU_SP_DAY_CLASS,
    coalesce(a.ELEM_SP_EDU_SP_DAY_CLASS, 0) + coalesce(a.HIGH_SP_EDU_SP_DAY_CLASS, 0) AS SP_EDU_SP_DAY_CLASS,
    a.SpEdSNF56836Elem AS SpEdSNF56836Elem,
    a.SpEdSNF56836High AS SpEdSNF56836High,
    coalesce(a.SpEdSNF56836Elem, 0) + coalesce(a.SpEdSNF56836High, 0) AS SpEdSNF56836,
    a.ELEM_SP_EDU_NONPUB_56366 AS ELEM_SP_EDU_NONPUB_56366,
    a.HIGH_SP_EDU_NONPUB_56366 AS HIGH_SP_EDU_NONPUB_56366,
    coalesce(a.ELEM_SP_EDU_NONPUB_56366, 0) + coalesce(a.HIGH_SP_EDU_NONPUB_56366, 0) AS SP_EDU_NONPUB_56366,
    a.ELEM_SP_EDU_NONPUB_56836 AS ELEM_SP_EDU_NONPUB_56836,
    a.HIGH_SP_EDU_NONPUB_56836 AS HIGH_SP_EDU_NONPUB_56836,
    coalesce(a.ELEM_SP_EDU_NONPUB_56836, 0) + coalesce(a.HIGH_SP_EDU_NONPUB_56836, 0) AS SP_EDU_NONPUB_56836,
    a.ELEM_COMM_DAYSCHL AS ELEM_COMM_DAYSCHL,
    a.HIGH_COMM_DAYSCHL AS HIGH_COMM_DAYSCHL,
    coalesce(a.ELEM_COMM_DAYSCHL, 0) + coalesce(a.HIGH_COMM_DAYSCHL, 0) AS COMM_DAYSCHL,
    a.ELEM_EXT_YEAR_SP_EDU_DAY_CLASS AS ELEM_EXT_YEAR_SP_EDU_DAY_CLASS,
    a.HIGH_EXT_YEAR_SP_EDU_DAY_CLASS AS HIGH_EXT_YEAR_SP_EDU_DAY_CLASS,
    coalesce(a.ELEM_EXT_YEAR_SP_EDU_DAY_CLASS, 0) + coalesce(a.HIGH_EXT_YEAR_SP_EDU_DAY_CLASS, 0) AS EXT_YEAR_SP_EDU_DAY_CLASS,
    a.ExtSpEdSNF56836Elem AS ExtSpEdSNF56836Elem,
    a.ExtSpEdSNF56836High AS ExtSpEdSNF56836High,
    coalesce(a.ExtSpEdSNF56836Elem, 0) + coalesce(a.ExtSpEdSNF56836High, 0) AS ExtSpEdSNF56836,
    a.ELEM_EXT_YEAR_NONPUB_56366 AS ELEM_EXT_YEAR_NONPUB_56366,
    a.HIGH_EXT_YEAR_NONPUB_56366 AS HIGH_EXT_YEAR_NONPUB_56366,
    coalesce(a.ELEM_EXT_YEAR_NONPUB_56366, 0) + coalesce(a.HIGH_EXT_YEAR_NONPUB_56366, 0) AS EXT_YEAR_NONPUB_56366,
    a.ELEM_EXT_YEAR_NONPUB_56836 AS ELEM_EXT_YEAR_NONPUB_56836,
    a.HIGH_EXT_YEAR_NONPUB_56836 AS HIGH_EXT_YEAR_NONPUB_56836,
    coalesce(a.ELEM_EXT_YEAR_NONPUB_56836, 0) + coalesce(a.HIGH_EXT_YEAR_NONPUB_56836, 0) AS EXT_YEAR_NONPUB_56836,
    a.ELEM_REG_OCCU_ADA AS ELEM_REG_OCCU_ADA,
    a.HIGH_REG_OCCU_ADA AS HIGH_REG_OCCU_ADA,
    coalesce(a.ELEM_REG_OCCU_ADA, 0) + coalesce(a.HIGH_REG_OCCU_ADA, 0) AS REG_OCCU_ADA,
    a.ELEM_ADULT_EDU_CONCURR AS ELEM_ADULT_EDU_CONCURR,
    a.HIGH_ADULT_EDU_CONCURR AS HIGH_ADULT_EDU_CONCURR,
    coalesce(a.ELEM_ADULT_EDU_CONCURR, 0) + coalesce(a.HIGH_ADULT_EDU_CONCURR, 0) AS ADULT_EDU_CONCURR,
    a.ELEM_ADULT_EDU_NOT_CONCURR AS ELEM_ADULT_EDU_NOT_CONCURR,
    a.HIGH_ADULT_EDU_NOT_CONCURR AS HIGH_ADULT_EDU_NOT_CONCURR,
    coalesce(a.ELEM_ADULT_EDU_NOT_CONCURR, 0) + coalesce(a.HIGH_ADULT_EDU_NOT_CONCURR, 0) AS ADULT_EDU_NOT_CONCURR,
    a.ELEM_ADULT_STU_18TH_FULL_STUDY AS ELEM_ADULT_STU_18TH_FULL_STUDY,
    a.HIGH_ADULT_STU_18TH_FULL_STUDY AS HIGH_ADULT_STU_18TH_FULL_STUDY,
    coalesce(a.ELEM_ADULT_STU_18TH_FULL_STUDY, 0) + coalesce(a.HIGH_ADULT_STU_18TH_FULL_STUDY, 0) AS ADULT_STU_18TH_FULL_STUDY,
    a.ELEM_ADULT_EDU_CORRECTIONAL AS ELEM_ADULT_EDU_CORRECTIONAL,
    a.HIGH_ADULT_EDU_CORRECTIONAL AS HIGH_ADULT_EDU_CORRECTIONAL,
    coalesce(a.ELEM_ADULT_EDU_CORRECTIONAL, 0) + coalesce(a.HIGH_ADULT_EDU_CORRECTIONAL, 0) AS ADULT_EDU_CORRECTIONAL,
    a.ELEM_ADA_TOT AS ELEM_ADA_TOT,
    a.HIGH_ADA_TOT AS HIGH_ADA_TOT,
    coalesce(a.ELEM_ADA_TOT, 0) + coalesce(a.HIGH_ADA_TOT, 0) AS ADA_TOT,
    a.ELEM_SUMMERSCHL_GRADEK12_CORE AS ELEM_SUMMERSCHL_GRADEK12_CORE,
    a.HIGH_SUMMERSCHL_GRADEK12_CORE AS HIGH_SUMMERSCHL_GRADEK12_CORE,
    coalesce(a.ELEM_SUMMERSCHL_GRADEK12_CORE, 0) + coalesce(a.HIGH_SUMMERSCHL_GRADEK12_CORE, 0) AS SUMMERSCHL_GRADEK12_CORE,
    a.ELEM_SUMMERSCHL_GRADE7TO12 AS ELEM_SUMMERSCHL_GRADE7TO12,
    a.HIGH_SUMMERSCHL_GRADE7TO12 AS HIGH_SUMMERSCHL_GRADE7TO12,
    coalesce(a.ELEM_SUMMERSCHL_GRADE7TO12, 0) + coalesce(a.HIGH_SUMMERSCHL_GRADE7TO12, 0) AS SUMMERSCHL_GRADE7TO12,
    a.ELEM_SUMMERSCHL_RISK_7TO9 AS ELEM_SUMMERSCHL_RISK_7TO9,
    a.HIGH_SUMMERSCHL_RISK_7TO9 AS HIGH_SUMMERSCHL_RISK_7TO9,
    coalesce(a.ELEM_SUMMERSCHL_RISK_7TO9, 0) + coalesce(a.HIGH_SUMMERSCHL_RISK_7TO9, 0) AS SUMMERSCHL_RISK_7TO9,
    a.ELEM_SUMMERSCHL_RISK_2TO6 AS ELEM_SUMMERSCHL_RISK_2TO6,
    a.HIGH_SUMMERSCHL_RISK_2TO6 AS HIGH_SUMMERSCHL_RISK_2TO6,
    coalesce(a.ELEM_SUMMERSCHL_RISK_2TO6, 0) + coalesce(a.HIGH_SUMMERSCHL_RISK_2TO6, 0) AS SUMMERSCHL_RISK_2TO6,
    a.ELEM_SUMMERSCHL_PLOM_2TO6 AS ELEM_SUMMERSCHL_PLOM_2TO6,
    a.HIGH_SUMMERSCHL_PLOM_2TO6 AS HIGH_SUMMERSCHL_PLOM_2TO6,
    coalesce(a.ELEM_SUMMERSCHL_PLOM_2TO6, 0) + coalesce(a.HIGH_SUMMERSCHL_PLOM_2TO6, 0) AS SUMMERSCHL_PLOM_2TO6,
    a.ELEM_SUMMERSCHL_INT_K4 AS ELEM_SUMMERSCHL_INT_K4,
    a.HIGH_SUMMERSCHL_INT_K4 AS HIGH_SUMMERSCHL_INT_K4,
    coalesce(a.ELEM_SUMMERSCHL_INT_K4, 0) + coalesce(a.HIGH_SUMMERSCHL_INT_K4, 0) AS SUMMERSCHL_INT_K4,
    a.ELEM_SUMMERSCHL_GRADE7TO8_INT AS ELEM_SUMMERSCHL_GRADE7TO8_INT,
    a.HIGH_SUMMERSCHL_GRADE7TO8_INT AS HIGH_SUMMERSCHL_GRADE7TO8_INT,
    coalesce(a.ELEM_SUMMERSCHL_GRADE7TO8_INT, 0) + coalesce(a.HIGH_SUMMERSCHL_GRADE7TO8_INT, 0) AS SUMMERSCHL_GRADE7TO8_INT,
    a.ELEM_SUMMERSCHL_HR_TOT AS ELEM_SUMMERSCHL_HR_TOT,
    a.HIGH_SUMMERSCHL_HR_TOT AS HIGH_SUMMERSCHL_HR_TOT,
    coalesce(a.ELEM_SUMMERSCHL_HR_TOT, 0) + coalesce(a.HIGH_SUMMERSCHL_HR_TOT, 0) AS SUMMERSCHL_HR_TOT,
    a.ELEM_ADA_IND_STUDY AS ELEM_ADA_IND_STUDY,
    a.HIGH_ADA_IND_STUDY AS HIGH_ADA_IND_STUDY,
    coalesce(a.ELEM_ADA_IND_STUDY, 0) + coalesce(a.HIGH_ADA_IND_STUDY, 0) AS ADA_IND_STUDY,
    a.ELEM_ADA_ORVWORK1 AS ELEM_ADA_ORVWORK1,
    a.HIGH_ADA_ORVWORK1 AS HIGH_ADA_ORVWORK1,
    coalesce(a.ELEM_ADA_ORVWORK1, 0) + coalesce(a.HIGH_ADA_ORVWORK1, 0) AS ADA_ORVWORK1,
    a.ELEM_ADA_ORVWORK2 AS ELEM_ADA_ORVWORK2,
    a.HIGH_ADA_ORVWORK2 AS HIGH_ADA_ORVWORK2,
    coalesce(a.ELEM_ADA_ORVWORK2, 0) + coalesce(a.HIGH_ADA_ORVWORK2, 0) AS ADA_ORVWORK2,
    a.ELEM_APPRENTICE_HR AS ELEM_APPRENTICE_HR,
    a.HIGH_APPRENTICE_HR AS HIGH_APPRENTICE_HR,
    coalesce(a.ELEM_APPRENTICE_HR, 0) + coalesce(a.HIGH_APPRENTICE_HR, 0) AS APPRENTICE_HR,
    a.ELEM_CUM_ADA_TOT AS ELEM_CUM_ADA_TOT,
    a.HIGH_CUM_ADA_TOT AS HIGH_CUM_ADA_TOT,
    coalesce(a.ELEM_CUM_ADA_TOT, 0) + coalesce(a.HIGH_CUM_ADA_TOT, 0) AS CUM_ADA_TOT,
    a.ELEM_COMM_MAND_5TH_HR_ADA AS ELEM_COMM_MAND_5TH_HR_ADA,
    a.HIGH_COMM_MAND_5TH_HR_ADA AS HIGH_COMM_MAND_5TH_HR_ADA,
    coalesce(a.ELEM_COMM_MAND_5TH_HR_ADA, 0) + coalesce(a.HIGH_COMM_MAND_5TH_HR_ADA, 0) AS COMM_MAND_5TH_HR_ADA,
    a.ELEM_COMM_MAND_6TH_HR_ADA AS ELEM_COMM_MAND_6TH_HR_ADA,
    a.HIGH_COMM_MAND_6TH_HR_ADA AS HIGH_COMM_MAND_6TH_HR_ADA,
    coalesce(a.ELEM_COMM_MAND_6TH_HR_ADA, 0) + coalesce(a.HIGH_COMM_MAND_6TH_HR_ADA, 0) AS COMM_MAND_6TH_HR_ADA,
    a.ELEM_COMM_ALL_OTHR_5TH_HR_ADA AS ELEM_COMM_ALL_OTHR_5TH_HR_ADA,
    a.HIGH_COMM_ALL_OTHR_5TH_HR_ADA AS HIGH_COMM_ALL_OTHR_5TH_HR_ADA,
    coalesce(a.ELEM_COMM_ALL_OTHR_5TH_HR_ADA, 0) + coalesce(a.HIGH_COMM_ALL_OTHR_5TH_HR_ADA, 0) AS COMM_ALL_OTHR_5TH_HR_ADA,
    a.ELEM_COMM_ALL_OTHR_6TH_HR_ADA AS ELEM_COMM_ALL_OTHR_6TH_HR_ADA,
    a.HIGH_COMM_ALL_OTHR_6TH_HR_ADA AS HIGH_COMM_ALL_OTHR_6TH_HR_ADA,
    coalesce(a.ELEM_COMM_ALL_OTHR_6TH_HR_ADA, 0) + coalesce(a.HIGH_COMM_ALL_OTHR_6TH_HR_ADA, 0) AS COMM_ALL_OTHR_6TH_HR_ADA,
    a.ELEM_COMM_AFTER_7TH_HR AS ELEM_COMM_AFTER_7TH_HR,
    a.HIGH_COMM_AFTER_7TH_HR AS HIGH_COMM_AFTER_7TH_HR,
    coalesce(a.ELEM_COMM_AFTER_7TH_HR, 0) + coalesce(a.HIGH_COMM_AFTER_7TH_HR, 0) AS COMM_AFTER_7TH_HR,
    a.ELEM_COMM_AFTER_8TH_HR AS ELEM_COMM_AFTER_8TH_HR,
    a.HIGH_COMM_AFTER_8TH_HR AS HIGH_COMM_AFTER_8TH_HR,
    coalesce(a.ELEM_COMM_AFTER_8TH_HR, 0) + coalesce(a.HIGH_COMM_AFTER_8TH_HR, 0) AS COMM_AFTER_8TH_HR
FROM ATT_SD a
INNER JOIN QVN_LEAS q ON q.FISCAL_YEAR = a.FISCAL_YEAR AND q.COUNTY_ID = a.COUNTY_ID
    AND q.SCHOOL_DISTRICT_ID = a.SCHOOL_DISTRICT_ID AND q.SCHOOL_ID = a.SCHOOL_ID
WHERE a.SCHOOL_ID = 0;

-- Basic aid supplement charter schools: CS_BA holds one row per charter school and district of
-- residence. The five levels of the summaries, each for one fiscal year and period:
-- CS_County one row per county, Cs_District one per reporting district, cs_ResCounty one per
-- district and county of residence, csresDist one per row of CS_BA.
CREATE VIEW CS_County AS
SELECT DISTINCT a.COUNTY_ID AS COUNTY_ID, q.COUNTY_NAME AS COUNTY_NAME,
    a.FISCAL_YEAR AS FISCAL_YEAR, a.PERIOD_ID AS PERIOD_ID
FROM CS_BA a
INNER JOIN QVN_LEAS q ON q.FISCAL_YEAR = a.FISCAL_YEAR AND q.COUNTY_ID = a.COUNTY_ID
    AND q.SCHOOL_DISTRICT_ID = a.SCHOOL_DISTRICT_ID AND q.SCHOOL_ID = a.SCHOOL_ID;

CREATE VIEW Cs_District AS
SELECT DISTINCT a.COUNTY_ID AS COUNTY_ID, a.FISCAL_YEAR AS FISCAL_YEAR,
    a.PERIOD_ID AS PERIOD_ID, a.SCHOOL_DISTRICT_ID AS SCHOOL_DISTRICT_ID,
    q.SCHOOL_DISTRICT_NAME AS SCHOOL_DISTRICT_NAME
FROM CS_BA a
INNER JOIN QVN_LEAS q ON q.FISCAL_YEAR = a.FISCAL_YEAR AND q.COUNTY_ID = a.COUNTY_ID
    AND q.SCHOOL_DISTRICT_ID = a.SCHOOL_DISTRICT_ID AND q.SCHOOL_ID = a.SCHOOL_ID;

CREATE VIEW cs_ResCounty AS
SELECT DISTINCT a.COUNTY_ID AS COUNTY_ID, a.FISCAL_YEAR AS FISCAL_YEAR,
    a.PERIOD_ID AS PERIOD_ID, a.SCHOOL_DISTRICT_ID AS SCHOOL_DISTRICT_ID,
    a.RES_COUNTY_ID AS RES_COUNTY_ID, a.RES_COUNTY_NAME AS RES_COUNTY_NAME
FROM CS_BA a
INNER JOIN QVN_LEAS q ON q.FISCAL_YEAR = a.FISCAL_YEAR AND q.COUNTY_ID = a.COUNTY_ID
    AND q.SCHOOL_DISTRICT_ID = a.SCHOOL_DISTRICT_ID AND q.SCHOOL_ID = a.SCHOOL_ID;

CREATE VIEW csresDist AS
SELECT a.COUNTY_ID AS COUNTY_ID, a.FISCAL_YEAR AS FISCAL_YEAR, a.PERIOD_ID AS PERIOD_ID,
    a.SCHOOL_DISTRICT_ID AS SCHOOL_DISTRICT_ID, a.SCHOOL_ID AS SCHOOL_ID,
    a.RES_COUNTY_ID AS RES_COUNTY_ID, a.RES_SCHOOL_DISTRICT_ID AS RES_SCHOOL_DISTRICT_ID,
    a.RES_SCHOOL_DISTRICT_NAME AS RES_SCHOOL_DISTRICT_NAME, a.ADA_TOT AS ADA_TOT,
    a.ClassADA AS ClassADA, a.SpEdRegADA AS SpEdRegADA, a.ClassADASpEd AS ClassADASpEd,
    a.ExtyrADA AS ExtyrADA, a.ClassADAExtYr AS ClassADAExtYr
FROM CS_BA a
INNER JOIN QVN_LEAS q ON q.FISCAL_YEAR = a.FISCAL_YEAR AND q.COUNTY_ID = a.COUNTY_ID
    AND q.SCHOOL_DISTRICT_ID = a.SCHOOL_DISTRICT_ID AND q.SCHOOL_ID = a.SCHOOL_ID;

-- The county office's rows: csresDist without the charter schools that their district fills in
-- (the school's directory row of the year has CS_BA_CHARTER_FILL_BY_DIST set), which the
-- district's own summary shows.
CREATE VIEW csresDist1 AS
SELECT a.COUNTY_ID AS COUNTY_ID, a.FISCAL_YEAR AS FISCAL_YEAR, a.PERIOD_ID AS PERIOD_ID,
    a.SCHOOL_DISTRICT_ID AS SCHOOL_DISTRICT_ID, a.SCHOOL_ID AS SCHOOL_ID,
    a.RES_COUNTY_ID AS RES_COUNTY_ID, a.RES_SCHOOL_DISTRICT_ID AS RES_SCHOOL_DISTRICT_ID,
    a.RES_SCHOOL_DISTRICT_NAME AS RES_SCHOOL_DISTRICT_NAME, a.ADA_TOT AS ADA_TOT,
    a.ClassADA AS ClassADA, a.SpEdRegADA AS SpEdRegADA, a.ClassADASpEd AS ClassADASpEd,
    a.ExtyrADA AS ExtyrADA, a.ClassADAExtYr AS ClassADAExtYr
FROM CS_BA a
INNER JOIN QVN_LEAS q ON q.FISCAL_YEAR = a.FISCAL_YEAR AND q.COUNTY_ID = a.COUNTY_ID
    AND q.SCHOOL_DISTRICT_ID = a.SCHOOL_DISTRICT_ID AND q.SCHOOL_ID = a.SCHOOL_ID
WHERE coalesce(q.CS_BA_CHARTER_FILL_BY_DIST, 0) = 0;

-- County community schools and special education: one row per reporting LEA and district of
-- residence, the residence names from the residence district's directory row of the year.
CREATE VIEW AttCoeCcSeSummary AS
SELECT
    a.COUNTY_ID AS county_id, a.FISCAL_YEAR AS fiscal_year, a.PERIOD_ID AS period_id,
    a.SCHOOL_DISTRICT_ID AS SCHOOL_DISTRICT_ID, a.SCHOOL_ID AS SCHOOL_ID,
    a.RES_COUNTY_ID AS RES_COUNTY_ID, a.RES_SCHOOL_DISTRICT_ID AS RES_SCHOOL_DISTRICT_ID,
    (SELECT r.COUNTY_NAME FROM QVN_LEAS r WHERE r.FISCAL_YEAR = a.FISCAL_YEAR
        AND r.COUNTY_ID = a.RES_COUNTY_ID AND r.SCHOOL_DISTRICT_ID = a.RES_SCHOOL_DISTRICT_ID
        ORDER BY r.SCHOOL_ID LIMIT 1) AS ResCountyName,
    (SELECT r.SCHOOL_DISTRICT_NAME FROM QVN_LEAS r WHERE r.FISCAL_YEAR = a.FISCAL_YEAR
        AND r.COUNTY_ID = a.RES_COUNTY_ID AND r.SCHOOL_DISTRICT_ID = a.RES_SCHOOL_DISTRICT_ID
        ORDER BY r.SCHOOL_ID LIMIT 1) AS ResSchoolDistName,
    a.CountyCommunitySchoolsElemantary AS CountyCommunitySchoolsElemantary,
    a.CountyCommunitySchoolsHigh AS CountyCommunitySchoolsHigh,
    coalesce(a.CountyCommunitySchoolsElemantary, 0) + coalesce(a.CountyCommunitySchoolsHigh, 0) AS CountyCommunitySchools,
    a.SpecialDayClassElementary AS SpecialDayClassElementary,
    a.SpecialDayClassHigh AS SpecialDayClassHigh,
    coalesce(a.SpecialDayClassElementary, 0) + coalesce(a.SpecialDayClassHigh, 0) AS SpecialDayClass,
    a.SpecialDayClassExtendedYearElementary AS SpecialDayClassExtendedYearElementary,
    a.SpecialDayClassExtendedYearHigh AS SpecialDayClassExtendedYearHigh,
    coalesce(a.SpecialDayClassExtendedYearElementary, 0) + coalesce(a.SpecialDayClassExtendedYearHigh, 0) AS SpecialDayClassExtendedYear,
    a.SpEdNpNs56366Elem AS SpEdNpNs56366Elem,
    a.SpEdNpNs56366High AS SpEdNpNs56366High,
    coalesce(a.SpEdNpNs56366Elem, 0) + coalesce(a.SpEdNpNs56366High, 0) AS SpEdNpNs56366,
    a.SpEdExtYr56366Elem AS SpEdExtYr56366Elem,
    a.SpEdExtYr56366High AS SpEdExtYr56366High,
    coalesce(a.SpEdExtYr56366Elem, 0) + coalesce(a.SpEdExtYr56366High, 0) AS SpEdExtYr56366,
    a.NonPublicSchoolsLicensedChildrenInstitutionElementary AS NonPublicSchoolsLicensedChildrenInstitutionElementary,
    a.NonPublicSchoolsLicensedChildrenInstitutionHigh AS NonPublicSchoolsLicensedChildrenInstitutionHigh,
    coalesce(a.NonPublicSchoolsLicensedChildrenInstitutionElementary, 0) + coalesce(a.NonPublicSchoolsLicensedChildrenInstitutionHigh, 0) AS NonPublicSchoolsLicensedChildrenInstitution,
    a.NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended AS NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended,
    a.NonPublicSchoolsLicensedChildrenInstitutionHighExtended AS NonPublicSchoolsLicensedChildrenInstitutionHighExtended,
    coalesce(a.NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended, 0) + coalesce(a.NonPublicSchoolsLicensedChildrenInstitutionHighExtended, 0) AS NonPublicSchoolsLicensedChildrenInstitutionExtended,
    a.TotalADAElementary AS TotalADAElementary,
    a.TotalADAHigh AS TotalADAHigh,
    coalesce(a.TotalADAElementary, 0) + coalesce(a.TotalADAHigh, 0) AS TotalADA
FROM ATTCOECCSE a;

-- County-operated charter community schools: the same with the classroom-based lines. The
-- entry table stores no totals: A-15 (TotalADA*) adds the seven lines, A-16 (ClassTotalADA*)
-- their classroom-based lines.
CREATE VIEW AttCoeCHCcSeSummary AS
SELECT
    a.COUNTY_ID AS county_id, a.FISCAL_YEAR AS fiscal_year, a.PERIOD_ID AS period_id,
    a.SCHOOL_DISTRICT_ID AS SCHOOL_DISTRICT_ID, a.SCHOOL_ID AS SCHOOL_ID,
    a.RES_COUNTY_ID AS RES_COUNTY_ID, a.RES_SCHOOL_DISTRICT_ID AS RES_SCHOOL_DISTRICT_ID,
    a.Res_County_Name AS ResCountyName, a.Res_School_District_Name AS ResSchoolDistName,
    a.CountyCommunitySchoolsElemantary AS CountyCommunitySchoolsElemantary,
    a.CountyCommunitySchoolsHigh AS CountyCommunitySchoolsHigh,
    coalesce(a.CountyCommunitySchoolsElemantary, 0) + coalesce(a.CountyCommunitySchoolsHigh, 0) AS CountyCommunitySchools,
    a.ClassCountyCommunitySchoolsElemantary AS ClassCountyCommunitySchoolsElemantary,
    a.ClassCountyCommunitySchoolsHigh AS ClassCountyCommunitySchoolsHigh,
    coalesce(a.ClassCountyCommunitySchoolsElemantary, 0) + coalesce(a.ClassCountyCommunitySchoolsHigh, 0) AS ClassCountyCommunitySchools,
    a.SpecialDayClassElementary AS SpecialDayClassElementary,
    a.SpecialDayClassHigh AS SpecialDayClassHigh,
    coalesce(a.SpecialDayClassElementary, 0) + coalesce(a.SpecialDayClassHigh, 0) AS SpecialDayClass,
    a.ClassSpecialDayClassElementary AS ClassSpecialDayClassElementary,
    a.ClassSpecialDayClassHigh AS ClassSpecialDayClassHigh,
    coalesce(a.ClassSpecialDayClassElementary, 0) + coalesce(a.ClassSpecialDayClassHigh, 0) AS ClassSpecialDayClass,
    a.SpecialDayClassExtendedYearElementary AS SpecialDayClassExtendedYearElementary,
    a.SpecialDayClassExtendedYearHigh AS SpecialDayClassExtendedYearHigh,
    coalesce(a.SpecialDayClassExtendedYearElementary, 0) + coalesce(a.SpecialDayClassExtendedYearHigh, 0) AS SpecialDayClassExtendedYear,
    a.ClassSpecialDayClassExtendedYearElementary AS ClassSpecialDayClassExtendedYearElementary,
    a.ClassSpecialDayClassExtendedYearHigh AS ClassSpecialDayClassExtendedYearHigh,
    coalesce(a.ClassSpecialDayClassExtendedYearElementary, 0) + coalesce(a.ClassSpecialDayClassExtendedYearHigh, 0) AS ClassSpecialDayClassExtendedYear,
    a.SpEdNpNs56366Elem AS SpEdNpNs56366Elem,
    a.SpEdNpNs56366High AS SpEdNpNs56366High,
    coalesce(a.SpEdNpNs56366Elem, 0) + coalesce(a.SpEdNpNs56366High, 0) AS SpEdNpNs56366,
    a.ClassSpEdNpNs56366Elem AS ClassSpEdNpNs56366Elem,
    a.ClassSpEdNpNs56366High AS ClassSpEdNpNs56366High,
    coalesce(a.ClassSpEdNpNs56366Elem, 0) + coalesce(a.ClassSpEdNpNs56366High, 0) AS ClassSpEdNpNs56366,
    a.SpEdExtYr56366Elem AS SpEdExtYr56366Elem,
    a.SpEdExtYr56366High AS SpEdExtYr56366High,
    coalesce(a.SpEdExtYr56366Elem, 0) + coalesce(a.SpEdExtYr56366High, 0) AS SpEdExtYr56366,
    a.ClassSpEdExtYr56366Elem AS ClassSpEdExtYr56366Elem,
    a.ClassSpEdExtYr56366High AS ClassSpEdExtYr56366High,
    coalesce(a.ClassSpEdExtYr56366Elem, 0) + coalesce(a.ClassSpEdExtYr56366High, 0) AS ClassSpEdExtYr56366,
    a.NonPublicSchoolsLicensedChildrenInstitutionElementary AS NonPublicSchoolsLicensedChildrenInstitutionElementary,
    a.NonPublicSchoolsLicensedChildrenInstitutionHigh AS NonPublicSchoolsLicensedChildrenInstitutionHigh,
    coalesce(a.NonPublicSchoolsLicensedChildrenInstitutionElementary, 0) + coalesce(a.NonPublicSchoolsLicensedChildrenInstitutionHigh, 0) AS NonPublicSchoolsLicensedChildrenInstitution,
    a.ClassNonPublicSchoolsLicensedChildrenInstitutionElementary AS ClassNonPublicSchoolsLicensedChildrenInstitutionElementary,
    a.ClassNonPublicSchoolsLicensedChildrenInstitutionHigh AS ClassNonPublicSchoolsLicensedChildrenInstitutionHigh,
    coalesce(a.ClassNonPublicSchoolsLicensedChildrenInstitutionElementary, 0) + coalesce(a.ClassNonPublicSchoolsLicensedChildrenInstitutionHigh, 0) AS ClassNonPublicSchoolsLicensedChildrenInstitution,
    a.NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended AS NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended,
    a.NonPublicSchoolsLicensedChildrenInstitutionHighExtended AS NonPublicSchoolsLicensedChildrenInstitutionHighExtended,
    coalesce(a.NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended, 0) + coalesce(a.NonPublicSchoolsLicensedChildrenInstitutionHighExtended, 0) AS NonPublicSchoolsLicensedChildrenInstitutionExtended,
    a.ClassNPSLCIElementaryExtended AS ClassNPSLCIElementaryExtended,
    a.ClassNPSLCIHighExtended AS ClassNPSLCIHighExtended,
    coalesce(a.ClassNPSLCIElementaryExtended, 0) + coalesce(a.ClassNPSLCIHighExtended, 0) AS ClassNPSLCIExtended,
    (coalesce(a.CountyCommunitySchoolsElemantary, 0) + coalesce(a.SpecialDayClassElementary, 0) + coalesce(a.SpecialDayClassExtendedYearElementary, 0) + coalesce(a.SpEdNpNs56366Elem, 0) + coalesce(a.SpEdExtYr56366Elem, 0) + coalesce(a.NonPublicSchoolsLicensedChildrenInstitutionElementary, 0) + coalesce(a.NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended, 0)) AS TotalADAElementary,
    (coalesce(a.CountyCommunitySchoolsHigh, 0) + coalesce(a.SpecialDayClassHigh, 0) + coalesce(a.SpecialDayClassExtendedYearHigh, 0) + coalesce(a.SpEdNpNs56366High, 0) + coalesce(a.SpEdExtYr56366High, 0) + coalesce(a.NonPublicSchoolsLicensedChildrenInstitutionHigh, 0) + coalesce(a.NonPublicSchoolsLicensedChildrenInstitutionHighExtended, 0)) AS TotalADAHigh,
    coalesce((coalesce(a.CountyCommunitySchoolsElemantary, 0) + coalesce(a.SpecialDayClassElementary, 0) + coalesce(a.SpecialDayClassExtendedYearElementary, 0) + coalesce(a.SpEdNpNs56366Elem, 0) + coalesce(a.SpEdExtYr56366Elem, 0) + coalesce(a.NonPublicSchoolsLicensedChildrenInstitutionElementary, 0) + coalesce(a.NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended, 0)), 0) + coalesce((coalesce(a.CountyCommunitySchoolsHigh, 0) + coalesce(a.SpecialDayClassHigh, 0) + coalesce(a.SpecialDayClassExtendedYearHigh, 0) + coalesce(a.SpEdNpNs56366High, 0) + coalesce(a.SpEdExtYr56366High, 0) + coalesce(a.NonPublicSchoolsLicensedChildrenInstitutionHigh, 0) + coalesce(a.NonPublicSchoolsLicensedChildrenInstitutionHighExtended, 0)), 0) AS TotalADA,
    (coalesce(a.ClassCountyCommunitySchoolsElemantary, 0) + coalesce(a.ClassSpecialDayClassElementary, 0) + coalesce(a.ClassSpecialDayClassExtendedYearElementary, 0) + coalesce(a.ClassSpEdNpNs56366Elem, 0) + coalesce(a.ClassSpEdExtYr56366Elem, 0) + coalesce(a.ClassNonPublicSchoolsLicensedChildrenInstitutionElementary, 0) + coalesce(a.ClassNPSLCIElementaryExtended, 0)) AS ClassTotalADAElementary,
    (coalesce(a.ClassCountyCommunitySchoolsHigh, 0) + coalesce(a.ClassSpecialDayClassHigh, 0) + coalesce(a.ClassSpecialDayClassExtendedYearHigh, 0) + coalesce(a.ClassSpEdNpNs56366High, 0) + coalesce(a.ClassSpEdExtYr56366High, 0) + coalesce(a.ClassNonPublicSchoolsLicensedChildrenInstitutionHigh, 0) + coalesce(a.ClassNPSLCIHighExtended, 0)) AS ClassTotalADAHigh,
    coalesce((coalesce(a.ClassCountyCommunitySchoolsElemantary, 0) + coalesce(a.ClassSpecialDayClassElementary, 0) + coalesce(a.ClassSpecialDayClassExtendedYearElementary, 0) + coalesce(a.ClassSpEdNpNs56366Elem, 0) + coalesce(a.ClassSpEdExtYr56366Elem, 0) + coalesce(a.ClassNonPublicSchoolsLicensedChildrenInstitutionElementary, 0) + coalesce(a.ClassNPSLCIElementaryExtended, 0)), 0) + coalesce((coalesce(a.ClassCountyCommunitySchoolsHigh, 0) + coalesce(a.ClassSpecialDayClassHigh, 0) + coalesce(a.ClassSpecialDayClassExtendedYearHigh, 0) + coalesce(a.ClassSpEdNpNs56366High, 0) + coalesce(a.ClassSpEdExtYr56366High, 0) + coalesce(a.ClassNonPublicSchoolsLicensedChildrenInstitutionHigh, 0) + coalesce(a.ClassNPSLCIHighExtended, 0)), 0) AS ClassTotalADA
FROM AttCoeCHCcSe a;
