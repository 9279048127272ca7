/* The schema version of a database: the number of the last numbered step of db/upgrade/ it has.
   scripts/create-db writes it into a new database (made whole from db/schema, it has every step),
   scripts/upgrade-db in the transaction of the steps it applies, so that the number and the
   steps stand or fall together. The program compares it with the version it was built for and
   names an older database at start-up. The scripts fill in the number. */
CREATE OR ALTER VIEW SCHEMAVERSION (STEPNO) AS SELECT CAST(:STEPNO AS INTEGER) FROM RDB$DATABASE;
GRANT SELECT ON SCHEMAVERSION TO DBADMIN, DESKTOPUSER, ENQUIRER, ACCOUNTS;
