-- Certification texts printed on the certificate pages and the blank certifications: one row per
-- certification group (the form code of its entry screen) and wording variant (SNO 2 the county
-- office's wording, 1 every other LEA's). Delivered with the database; the program only reads it.
-- The rows shipped in seed/VEMO_FORM_GROUP_CERT.csv are fictional samples, marked so in their text.
CREATE TABLE VEMO_FORM_GROUP_CERT (
    FORM_GROUP TEXT(64) COLLATE NOCASE NOT NULL,
    SNO LONG NOT NULL,
    FORM_TITLE1 TEXT(255) COLLATE NOCASE,
    CERT_CONTENT LONGTEXT COLLATE NOCASE
);
