/* Indexes behind the default orders of the lists the main window opens at start-up and on an
   area switch, so that their first screen is read through the index instead of sorting every
   row first, however many rows the table holds. An index serves an ORDER BY only when it has
   the same columns, expression and direction as the order.
   IX_TBLBLOCK_RFIDSHORT carries exactly the short RFID that the blocks view gives as RFID (its
   column 2, the blocks list's default order); a change to that view column must change it too. */
CREATE INDEX IX_TBLBLOCK_RFIDSHORT ON TBLBLOCK COMPUTED BY (SUBSTRING(COALESCE(RFID, '') FROM 12 FOR 5));
/* The same short RFID from the last block back: the list shown from a block far down (a stored
   bookmark, a search) reads the blocks just above the ones it shows newest first when the user
   scrolls up, and the descending RFID order starts from it as well. */
CREATE DESCENDING INDEX IX_TBLBLOCK_RFIDSHORT_DESC ON TBLBLOCK COMPUTED BY (SUBSTRING(COALESCE(RFID, '') FROM 12 FOR 5));
/* Estimates and schedules, newest number first. */
CREATE DESCENDING INDEX IX_TBLESTIMATE_JSNO_DESC ON TBLESTIMATE (JSNO);
CREATE DESCENDING INDEX IX_TBLJOBSCHEDULE_JSNO_DESC ON TBLJOBSCHEDULE (JSNO);
/* By-product sales, newest first. */
CREATE DESCENDING INDEX IX_TBLBYPRODSALES_IND_DESC ON TBLBYPRODSALES (BPSALESIND);
/* The buyers pick list (view UBPSALESNAME) finds a buyer's latest sale by the upper-cased name and
   is ordered by it. */
CREATE INDEX IX_TBLBYPRODSALES_UNAME ON TBLBYPRODSALES COMPUTED BY (UPPER(BPSALESNAME));
/* The schedules area's project and work-order pick lists. */
CREATE INDEX IX_TBLPROJECT_PROJNO ON TBLPROJECT (PROJNO);
/* The projects list, opened at start-up, shows the active projects (its default filter) by
   number. An index that leads with the active flag serves both the filter and the order: the
   server reads the active projects alone instead of stepping through every finished project that
   comes before them in number order. */
CREATE INDEX IX_TBLPROJECT_ACTIVE_PROJNO ON TBLPROJECT (PROJECTACTIVE, PROJNO);
CREATE INDEX IX_TBLWORKORDER_WONO ON TBLWORKORDER (WONO);
/* Every other order a click on a title gives the lists over tables that grow with the business,
   in both directions: a list shown from a row far down (a search, a bookmark, an order changed on
   a row) reads the rows above it the other way round, and walks an index instead of sorting
   every row before it. */
CREATE DESCENDING INDEX IX_TBLBLOCK_BLOCKNO_DESC ON TBLBLOCK (BLOCKNO);
CREATE DESCENDING INDEX IX_TBLPROJECT_PROJNO_DESC ON TBLPROJECT (PROJNO);
CREATE DESCENDING INDEX IX_TBLPROJECT_ACTPROJNO_DESC ON TBLPROJECT (PROJECTACTIVE, PROJNO);
CREATE INDEX IX_TBLPROJECT_PROJNAME ON TBLPROJECT (PROJNAME);
CREATE DESCENDING INDEX IX_TBLPROJECT_PROJNAME_DESC ON TBLPROJECT (PROJNAME);
CREATE INDEX IX_TBLJOBSCHEDULE_JSNO ON TBLJOBSCHEDULE (JSNO);
CREATE INDEX IX_TBLJOBSCHEDULE_JSTITLE ON TBLJOBSCHEDULE (JSTITLE);
CREATE DESCENDING INDEX IX_TBLJOBSCHEDULE_JSTITLE_DESC ON TBLJOBSCHEDULE (JSTITLE);
CREATE INDEX IX_TBLESTIMATE_JSNO ON TBLESTIMATE (JSNO);
CREATE INDEX IX_TBLESTIMATE_JSTITLE ON TBLESTIMATE (JSTITLE);
CREATE DESCENDING INDEX IX_TBLESTIMATE_JSTITLE_DESC ON TBLESTIMATE (JSTITLE);
CREATE INDEX IX_TBLBYPRODSALES_NAME ON TBLBYPRODSALES (BPSALESNAME);
CREATE DESCENDING INDEX IX_TBLBYPRODSALES_NAME_DESC ON TBLBYPRODSALES (BPSALESNAME);
CREATE DESCENDING INDEX IX_TBLBLOCKPSRHEAD_IND_DESC ON TBLBLOCKPSRHEAD (BPSRHEADIND);
CREATE INDEX IX_TBLBLOCKPSRHEAD_DESC ON TBLBLOCKPSRHEAD (BPSRHEADDESC);
CREATE DESCENDING INDEX IX_TBLBLOCKPSRHEAD_DESC_DESC ON TBLBLOCKPSRHEAD (BPSRHEADDESC);
CREATE INDEX IX_TBLGSREQUEST_JOBNAME ON TBLGSREQUEST (JOBNAME, GSREQIND);
CREATE DESCENDING INDEX IX_TBLGSREQUEST_JOBNAME_DESC ON TBLGSREQUEST (JOBNAME, GSREQIND);
CREATE DESCENDING INDEX IX_TBLGSREQUEST_IND_DESC ON TBLGSREQUEST (GSREQIND);
CREATE INDEX IX_TBLADDPSREFDOC_DATE ON TBLADDPSREFDOC (REFDOCDATE);
CREATE DESCENDING INDEX IX_TBLADDPSREFDOC_DATE_DESC ON TBLADDPSREFDOC (REFDOCDATE);
