/* Indexes behind the default orders of the lists the main window opens at start-up and on an
   area switch, so that their first screen is read through the index instead of sorting every
   row first. An expression index serves an ORDER BY only when it carries exactly the ordering
   expression: IX_TBLBLOCK_RFIDSHORT is the short RFID that the blocks view gives as RFID (its
   column 2, the blocks list's default order); a change to that view column must change it too. */
CREATE INDEX IX_TBLBLOCK_RFIDSHORT ON TBLBLOCK COMPUTED BY (SUBSTRING(COALESCE(RFID, '') FROM 12 FOR 5));
