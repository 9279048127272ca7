/* Step 5: a slab's name is given once within its block, a billet's once within its slab (the
   unique indexes of db/schema/025-indexes.sql), as the saw-log submissions give them and as the
   program now holds a name typed in the slab or billet list.
   A database that already gives a name twice is left as it is: the step names the repeated
   names (the first few, with the keys of their rows) and stops, so that the rows can be renamed
   or deleted before the upgrade is run again, by hand or by scripts/upgrade-db --renumber
   (db/renumber.sql, run before the steps). */
CREATE EXCEPTION E_NAMES_REPEATED 'Names are given more than once';

SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE LISTED VARCHAR(1000) = '';
  DECLARE MORE INTEGER = 0;
  DECLARE LINE VARCHAR(400);
BEGIN
  FOR
    SELECT 'block ' || COALESCE(TRIM(B.BLOCKNO), 'key ' || S.LINKTOBLOCK) || ': slab name ' || MIN(TRIM(S.SLABNO))
           || ' (TBLSLAB.SLABIND ' || CAST(LIST(S.SLABIND, ', ') AS VARCHAR(200)) || ')'
    FROM TBLSLAB S LEFT JOIN TBLBLOCK B ON B.BLOCKIND = S.LINKTOBLOCK
    WHERE TRIM(S.SLABNO) <> '' AND S.LINKTOBLOCK IS NOT NULL
    GROUP BY S.LINKTOBLOCK, B.BLOCKNO, UPPER(TRIM(S.SLABNO)) HAVING COUNT(*) > 1
    UNION ALL
    SELECT 'slab ' || COALESCE(TRIM(S.SLABNO), 'key ' || I.LINKTOSLAB) || ': billet name ' || MIN(TRIM(I.ITEMNO))
           || ' (TBLITEM.ITEMIND ' || CAST(LIST(I.ITEMIND, ', ') AS VARCHAR(200)) || ')'
    FROM TBLITEM I LEFT JOIN TBLSLAB S ON S.SLABIND = I.LINKTOSLAB
    WHERE TRIM(I.ITEMNO) <> '' AND I.LINKTOSLAB IS NOT NULL
    GROUP BY I.LINKTOSLAB, S.SLABNO, UPPER(TRIM(I.ITEMNO)) HAVING COUNT(*) > 1
    INTO LINE
  DO
  BEGIN
    -- The server cuts a message at about a thousand characters: the rest are counted.
    IF (CHAR_LENGTH(LISTED) + CHAR_LENGTH(LINE) < 600) THEN
      LISTED = LISTED || ASCII_CHAR(10) || '  ' || LINE;
    ELSE
      MORE = MORE + 1;
  END
  IF (LISTED <> '') THEN
    EXCEPTION E_NAMES_REPEATED
      'Nothing was changed: a slab''s name is given once within its block and a billet''s within its slab, '
      || 'and these are given more than once. Rename or delete the rows named and upgrade again, or upgrade with '
      || '--renumber, which gives each later repeat the next free number and the name that goes with it:' || LISTED
      || IIF(MORE > 0, ASCII_CHAR(10) || '  and ' || MORE || ' more', '');
END^
SET TERM ; ^

DROP EXCEPTION E_NAMES_REPEATED;

CREATE UNIQUE INDEX UQ_TBLSLAB_SLABNO ON TBLSLAB
  COMPUTED BY (IIF(TRIM(SLABNO) <> '' AND LINKTOBLOCK IS NOT NULL, LINKTOBLOCK || '/' || UPPER(TRIM(SLABNO)), NULL));
CREATE UNIQUE INDEX UQ_TBLITEM_ITEMNO ON TBLITEM
  COMPUTED BY (IIF(TRIM(ITEMNO) <> '' AND LINKTOSLAB IS NOT NULL, LINKTOSLAB || '/' || UPPER(TRIM(ITEMNO)), NULL));
