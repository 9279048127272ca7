/* Renumbers the rows that repeat a number or a stone's name, for scripts/upgrade-db --renumber,
   which runs it in the upgrade's transaction before the steps: the unique rules the steps make (a
   number given once within its master, step 3; a slab's name once within its block and a
   billet's once within its slab, step 5) cannot be made while rows repeat one.

   Of the rows of one master that repeat a number (a name), the one with the lowest key keeps
   it; each later one takes the next number after the highest its master uses, counting for
   saw-log lines and stone both the stone made and the lines waiting on a log, as the program
   numbers a new line. A slab or billet renumbered takes the name the saw-log submission gives
   it, its block's (slab's) name, a slash and the number, passing over a number whose name
   another stone of the master already has. Numbers are dealt with first, then names.

   Every change is returned as one line: the table, the row's key, the master, and the number
   (the name) before and after. */
SET HEADING OFF;
SET TERM ^ ;
EXECUTE BLOCK RETURNS (CHANGE VARCHAR(500)) AS
  DECLARE REPEATED VARCHAR(10);      -- 'number' or 'name': what the rows repeat
  DECLARE T VARCHAR(31);             -- the table,
  DECLARE K VARCHAR(31);             -- its key,
  DECLARE N VARCHAR(31);             -- the number within the master,
  DECLARE L VARCHAR(31);             -- the link to the master
  DECLARE NM VARCHAR(31);            -- and the stone's name (empty: none)
  DECLARE MT VARCHAR(31);            -- the master's table,
  DECLARE MK VARCHAR(31);            -- key
  DECLARE MN VARCHAR(31);            -- and name
  DECLARE NOUN VARCHAR(31);          -- the master as the user calls it
  DECLARE PT VARCHAR(31);            -- the rows numbered with these (empty: none)
  DECLARE PN VARCHAR(31);
  DECLARE SQL VARCHAR(2000);
  DECLARE ROWKEY INTEGER;
  DECLARE LINK INTEGER;
  DECLARE OLDNO INTEGER;
  DECLARE NEWNO INTEGER;
  DECLARE OLDNAME VARCHAR(100);
  DECLARE NEWNAME VARCHAR(100);
  DECLARE MASTERNAME VARCHAR(100);
  DECLARE TAKEN INTEGER;
BEGIN
  FOR
    SELECT REPEATED, T, K, N, L, NM, MT, MK, MN, NOUN, PT, PN FROM (
      SELECT 1 AS ORDINAL, CAST('number' AS VARCHAR(10)) AS REPEATED, CAST('TBLGSLIST' AS VARCHAR(31)) AS T,
             CAST('GSREQIND' AS VARCHAR(31)) AS K, CAST('GSNO' AS VARCHAR(31)) AS N,
             CAST('LINKTOBLOCK' AS VARCHAR(31)) AS L, CAST('' AS VARCHAR(31)) AS NM,
             CAST('TBLBLOCK' AS VARCHAR(31)) AS MT, CAST('BLOCKIND' AS VARCHAR(31)) AS MK,
             CAST('BLOCKNO' AS VARCHAR(31)) AS MN, CAST('block' AS VARCHAR(31)) AS NOUN,
             CAST('TBLSLAB' AS VARCHAR(31)) AS PT, CAST('SMALLSLABNO' AS VARCHAR(31)) AS PN FROM RDB$DATABASE
      UNION ALL SELECT 2, 'number', 'TBLBSLIST', 'BSREQIND', 'BSNO', 'LINKTOSLAB', '', 'TBLSLAB', 'SLABIND', 'SLABNO',
             'slab', 'TBLITEM', 'SMALLITEMNO' FROM RDB$DATABASE
      UNION ALL SELECT 3, 'number', 'TBLSLAB', 'SLABIND', 'SMALLSLABNO', 'LINKTOBLOCK', 'SLABNO', 'TBLBLOCK', 'BLOCKIND',
             'BLOCKNO', 'block', 'TBLGSLIST', 'GSNO' FROM RDB$DATABASE
      UNION ALL SELECT 4, 'number', 'TBLITEM', 'ITEMIND', 'SMALLITEMNO', 'LINKTOSLAB', 'ITEMNO', 'TBLSLAB', 'SLABIND',
             'SLABNO', 'slab', 'TBLBSLIST', 'BSNO' FROM RDB$DATABASE
      UNION ALL SELECT 5, 'number', 'TBLESTITEM', 'JSITEMIND', 'ITEMNO', 'LINKTOJS', '', 'TBLESTIMATE', 'JOBIND', 'JSNO',
             'estimate', '', '' FROM RDB$DATABASE
      UNION ALL SELECT 6, 'number', 'TBLJSITEM', 'JSITEMIND', 'ITEMNO', 'LINKTOJS', '', 'TBLJOBSCHEDULE', 'JOBIND', 'JSNO',
             'schedule', '', '' FROM RDB$DATABASE
      UNION ALL SELECT 7, 'number', 'TBLPRODUCTITEMS', 'PRODITEMIND', 'SMALLPRODIND', 'LINKTOPRODUCT', '', 'TBLPRODUCTS',
             'PRODIND', 'SHORTID', 'product', '', '' FROM RDB$DATABASE
      UNION ALL SELECT 8, 'name', 'TBLSLAB', 'SLABIND', 'SMALLSLABNO', 'LINKTOBLOCK', 'SLABNO', 'TBLBLOCK', 'BLOCKIND',
             'BLOCKNO', 'block', 'TBLGSLIST', 'GSNO' FROM RDB$DATABASE
      UNION ALL SELECT 9, 'name', 'TBLITEM', 'ITEMIND', 'SMALLITEMNO', 'LINKTOSLAB', 'ITEMNO', 'TBLSLAB', 'SLABIND',
             'SLABNO', 'slab', 'TBLBSLIST', 'BSNO' FROM RDB$DATABASE
    ) ORDER BY ORDINAL
    INTO REPEATED, T, K, N, L, NM, MT, MK, MN, NOUN, PT, PN
  DO
  BEGIN
    -- The later rows of each repeat, the earliest key of each left out; sorted, so that the
    -- rows are chosen before any of them changes.
    SQL = 'SELECT A.' || K || ', A.' || L || ', A.' || N || ', '
          || IIF(NM = '', 'CAST(NULL AS VARCHAR(30))', 'A.' || NM)
          || ', (SELECT TRIM(M.' || MN || ') FROM ' || MT || ' M WHERE M.' || MK || ' = A.' || L || ')'
          || ' FROM ' || T || ' A WHERE A.' || L || ' IS NOT NULL AND '
          || IIF(REPEATED = 'number',
                 'A.' || N || ' > 0 AND EXISTS (SELECT 1 FROM ' || T || ' B WHERE B.' || L || ' = A.' || L
                 || ' AND B.' || N || ' = A.' || N || ' AND B.' || K || ' < A.' || K || ')',
                 'TRIM(A.' || NM || ') <> '''' AND EXISTS (SELECT 1 FROM ' || T || ' B WHERE B.' || L || ' = A.' || L
                 || ' AND UPPER(TRIM(B.' || NM || ')) = UPPER(TRIM(A.' || NM || ')) AND B.' || K || ' < A.' || K || ')')
          || ' ORDER BY A.' || L || ', A.' || K;
    FOR EXECUTE STATEMENT SQL INTO ROWKEY, LINK, OLDNO, OLDNAME, MASTERNAME
    DO
    BEGIN
      SQL = 'SELECT MAX(X) FROM (SELECT MAX(' || N || ') AS X FROM ' || T || ' WHERE ' || L || ' = ?'
            || IIF(PT = '', '', ' UNION ALL SELECT MAX(' || PN || ') FROM ' || PT || ' WHERE ' || L || ' = ?') || ')';
      IF (PT = '') THEN
        EXECUTE STATEMENT (SQL) (LINK) INTO NEWNO;
      ELSE
        EXECUTE STATEMENT (SQL) (LINK, LINK) INTO NEWNO;
      NEWNO = COALESCE(NEWNO, 0) + 1;
      NEWNAME = NULL;
      IF (NM <> '' AND MASTERNAME IS NOT NULL) THEN
      BEGIN
        -- A number whose name another stone of the master has (a name made by hand) is passed over.
        TAKEN = 1;
        WHILE (TAKEN > 0) DO
        BEGIN
          NEWNAME = MASTERNAME || '/' || NEWNO;
          EXECUTE STATEMENT ('SELECT COUNT(*) FROM ' || T || ' WHERE ' || L || ' = ? AND UPPER(TRIM(' || NM
                             || ')) = UPPER(?)') (LINK, NEWNAME) INTO TAKEN;
          IF (TAKEN > 0) THEN
            NEWNO = NEWNO + 1;
        END
        EXECUTE STATEMENT ('UPDATE ' || T || ' SET ' || N || ' = ?, ' || NM || ' = ? WHERE ' || K || ' = ?')
          (NEWNO, NEWNAME, ROWKEY);
      END
      ELSE
        EXECUTE STATEMENT ('UPDATE ' || T || ' SET ' || N || ' = ? WHERE ' || K || ' = ?') (NEWNO, ROWKEY);
      CHANGE = T || '.' || K || ' ' || ROWKEY || ' (' || NOUN || ' ' || COALESCE(MASTERNAME, 'key ' || LINK) || '): '
               || N || ' ' || COALESCE(CAST(OLDNO AS VARCHAR(12)), 'none') || ' -> ' || NEWNO
               || IIF(NEWNAME IS NULL, '', ', ' || NM || ' ' || COALESCE(TRIM(OLDNAME), 'none') || ' -> ' || NEWNAME);
      SUSPEND;
    END
  END
END^
SET TERM ; ^
SET HEADING ON;
