/* Demo stock: fifty blocks bought in two batches, with the slabs sawn from some of them, the
   billets cut from some slabs, and the history of each. Block n has the key n, the number
   0100+n, the RFID tag 'E2801160200' + n in five digits + '4A1F' (its short form, characters
   12 to 16, is n in five digits) and was bought 420 - 5n days ago; blocks 1 to 20 were sawn in
   the last five months, some in each month, so that the recent reporting periods have sawing to
   report (blocks 1 to 6 before the schedule items cut from them were completed). What happened:
     1-15   sawn whole on the gang saw: log opened, fully processed, 3 to 5 slabs, tag retrieved;
            the first slab of blocks 1-6 was cut into billets on the bridge saw;
     16-20  part sawn: a part block remains with its residual dimensions, 2 slabs;
     21     on an open gang/wire saw log (the log lines are in 040-logs.sql);
     22-23  moved on a completed picking slip; 28-29 on a requested slip (040-logs.sql);
     24     sold; 25 found elsewhere by the scanner audit; 26 inactive; 27 status changed;
     the rest are in stock as bought. */

INSERT INTO TBLADDPSREFDOC (REFDOCIND, REFDOCREF, REFDOCDATE, REFDOCACTIVE)
  VALUES (1, 'Quarry delivery QD-0412', CURRENT_TIMESTAMP - 420, 'N');
INSERT INTO TBLADDPSREFDOC (REFDOCIND, REFDOCREF, REFDOCDATE, REFDOCACTIVE)
  VALUES (2, 'Import shipment IS-88', CURRENT_TIMESTAMP - 270, 'N');

SET TERM ^ ;

EXECUTE BLOCK AS
  DECLARE N INTEGER = 1;
  DECLARE S INTEGER;
  DECLARE SLABS INTEGER;
  DECLARE L DOUBLE PRECISION;
  DECLARE W DOUBLE PRECISION;
  DECLARE H DOUBLE PRECISION;
  DECLARE BOUGHT TIMESTAMP;
  DECLARE SAWN TIMESTAMP;
  DECLARE BATCH INTEGER;
  DECLARE STOCKCODE INTEGER;
  DECLARE TB INTEGER;
  DECLARE TS INTEGER;
  DECLARE SLAB INTEGER;
  DECLARE WO INTEGER;
  DECLARE BILLET INTEGER;
  DECLARE TSI INTEGER;
  DECLARE BLOCKNO VARCHAR(10);
BEGIN
  WHILE (N <= 50) DO
  BEGIN
    L = 1800 + MOD(N * 137, 1400);
    W = 900 + MOD(N * 71, 600);
    H = 700 + MOD(N * 53, 500);
    BOUGHT = CURRENT_TIMESTAMP - (420 - 5 * N);
    BATCH = IIF(N <= 30, 1, 2);
    STOCKCODE = MOD(N, 5) + 1;
    BLOCKNO = LPAD(100 + N, 4, '0');

    INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO, BARCODENO, RFID, LINKTOSTOCKCODE, "LENGTH", WIDTH, HEIGHT,
                          OLENGTH, OWIDTH, OHEIGHT, GROSSMASS, LINKTOAREA, LOCROW, LOCPOS, LOCHT, LIFT, COMMENTS,
                          AUDIT, SCANDATE, LATITUDE, LONGITUDE, LINKTOREFDOC, BLOCKCREATE, BLOCKUPDATE, BLOCKACTIVE)
    VALUES (:N, :BLOCKNO, LPAD(5000 + :N, 6, '0'), 'E2801160200' || LPAD(:N, 5, '0') || '4A1F', :STOCKCODE,
            :L, :W, :H, :L, :W, :H, ROUND(:L * :W * :H / 1000000000 * 2.5, 3),
            DECODE(MOD(:N, 4), 0, 1, 1, 2, 2, 4, 5), MOD(:N, 6) + 1, MOD(:N, 4) + 1, MOD(:N, 3) + 1, 1 + MOD(:N, 2),
            IIF(:N = 26, 'Cracked along bed, not for sale', NULL),
            IIF(MOD(:N, 3) = 0, 'Y', 'N'), IIF(MOD(:N, 3) = 0, CURRENT_TIMESTAMP - 14, NULL),
            IIF(MOD(:N, 5) = 0, '33' || ASCII_CHAR(176) || '5' || MOD(:N, 10) || '.2''', NULL),
            IIF(MOD(:N, 5) = 0, '151' || ASCII_CHAR(176) || '1' || MOD(:N, 10) || '.7''', NULL),
            :BATCH, :BOUGHT, :BOUGHT, IIF(:N = 26, 'N', 'Y'));

    INSERT INTO TBLTRANSACTIONBLOCK (LINKTOBLOCK, TRANTYPE, "DATE", COMMENT)
    VALUES (:N, 1, :BOUGHT, 'Purchased in Batch Ref: ' || :BATCH || ' - ' ||
            IIF(:BATCH = 1, 'Quarry delivery QD-0412', 'Import shipment IS-88'));

    IF (N <= 20) THEN
    BEGIN
      /* Sawn on the gang saw: the log, the sawing and the slabs it made. */
      SAWN = CURRENT_TIMESTAMP - IIF(N <= 6, 60 + 10 * N, 3 + MOD(N * 37, 150));
      INSERT INTO TBLTRANSACTIONBLOCK (LINKTOBLOCK, TRANTYPE, "DATE", COMMENT)
      VALUES (:N, 3, :SAWN - 5, 'Gang Wire Saw Request Generated');
      TB = NEXT VALUE FOR GEN_TBLTRANSACTIONBLOCK_TRANIND;
      TS = NEXT VALUE FOR GEN_TBLTRANSACTIONSLAB_TRANIND;
      INSERT INTO TBLTRANSACTIONBLOCK (TRANIND, LINKTOBLOCK, TRANTYPE, "DATE", COMMENT)
      VALUES (:TB, :N, IIF(:N <= 15, 5, 4), :SAWN, IIF(MOD(:N, 2) = 0, 'Slabs created from Gang Saw', 'Slabs created from Wire Saw'));
      IF (N <= 15) THEN
        UPDATE TBLBLOCK SET STAGATT = 'Y', LINKTOAREA = 3 WHERE BLOCKIND = :N;
      ELSE
        UPDATE TBLBLOCK SET PARTIALVOL = 2, RLENGTH = :L, RWIDTH = :W, RHEIGHT = ROUND(:H / 2), "LENGTH" = :L,
                            HEIGHT = ROUND(:H / 2) WHERE BLOCKIND = :N;

      SLABS = IIF(N <= 15, 3 + MOD(N, 3), 2);
      S = 1;
      WHILE (S <= SLABS) DO
      BEGIN
        WO = IIF(MOD(N + S, 4) = 0, NULL, MOD(N + S, 6) + 1);
        INSERT INTO TBLSLAB (SLABNO, SMALLSLABNO, BARCODENO, LINKTOBLOCK, LINKTOWO, LINKTOSTOCKCODE, "LENGTH", WIDTH, HEIGHT,
                             GROSSMASS, LINKTOAREA, STOCKSLAB, TRANINDB, TRANINDS, SLABCREATE, SLABUPDATE)
        VALUES (:BLOCKNO || '/' || :S, :S, LPAD(5000 + :N, 6, '0') || '-' || :S, :N, :WO, :STOCKCODE, :L - 40, :W - 30,
                IIF(MOD(:S, 2) = 0, 200, 300), ROUND((:L - 40) * (:W - 30) * IIF(MOD(:S, 2) = 0, 200, 300) / 1000000000 * 2.5, 3),
                3, IIF(:WO IS NULL, 'Y', 'N'), :TB, :TS, :SAWN, :SAWN)
        RETURNING SLABIND INTO :SLAB;
        INSERT INTO TBLTRANSACTIONSLAB (LINKTOSLAB, LINKTOBLOCKTRAN, TRANTYPE, "DATE", COMMENT)
        VALUES (:SLAB, :TB, 2, :SAWN, IIF(MOD(:N, 2) = 0, 'Slabs created from Gang Saw', 'Slabs created from Wire Saw'));

        IF (S = 1 AND N <= 6) THEN
        BEGIN
          /* The first slab of blocks 1 to 6 was cut on the bridge saw: one billet for item N of
             schedule JS-101 and one stock billet. */
          INSERT INTO TBLTRANSACTIONSLAB (LINKTOSLAB, TRANTYPE, "DATE", COMMENT)
          VALUES (:SLAB, 3, :SAWN + 10, 'Bridge Saw Request Generated');
          TSI = NEXT VALUE FOR GEN_TBLTRANSACTIONSLAB_TRANIND;
          INSERT INTO TBLTRANSACTIONSLAB (TRANIND, LINKTOSLAB, TRANTYPE, "DATE", COMMENT)
          VALUES (:TSI, :SLAB, 5, :SAWN + 12, 'Billets created from Bridge Saw');
          UPDATE TBLSLAB SET STAGATT = 'Y' WHERE SLABIND = :SLAB;

          INSERT INTO TBLITEM (ITEMNO, SMALLITEMNO, LINKTOSLAB, LINKTOJOBSCHED, LINKTOWO, TEMPLINK, UNITNAME, LINKTOSTOCKCODE,
                               "LENGTH", WIDTH, HEIGHT, GROSSMASS, LINKTOAREA, STOCKITEM, TRANINDS, ITEMCREATE, ITEMUPDATE)
          SELECT :BLOCKNO || '/1/1', 1, :SLAB, 1, 1, J.JSITEMIND, J.ITEMID, :STOCKCODE, J."LENGTH", J.WIDTH, J.HEIGHT,
                 ROUND(J."LENGTH" * J.WIDTH * J.HEIGHT / 1000000000 * 2.5, 3), 3, 'N', :TSI, :SAWN + 12, :SAWN + 12
          FROM TBLJSITEM J WHERE J.JSITEMIND = :N
          RETURNING ITEMIND INTO :BILLET;
          INSERT INTO TBLTRANSACTIONITEM (LINKTOITEM, LINKTOSLABTRAN, TRANTYPE, "DATE", COMMENT)
          VALUES (:BILLET, :TSI, 2, :SAWN + 12, 'Billets created from Bridge Saw');
          INSERT INTO TBLTRANSACTIONITEM (LINKTOITEM, LINKTOSLABTRAN, TRANTYPE, "DATE", COMMENT)
          SELECT :BILLET, 0, 18, JSITEMCOMPDATE, 'Schedule Item marked complete'
          FROM TBLJSITEM WHERE JSITEMIND = :N AND JSITEMCOMP = 'Y';
          INSERT INTO TBLTRANSACTIONITEM (LINKTOITEM, LINKTOSLABTRAN, TRANTYPE, "DATE", COMMENT)
          SELECT :BILLET, 0, 6, JSDOUT, 'Schedule item marked outward'
          FROM TBLJSITEM WHERE JSITEMIND = :N AND JSGOUT = 'Y';

          INSERT INTO TBLITEM (ITEMNO, SMALLITEMNO, LINKTOSLAB, LINKTOSTOCKCODE, UNITNAME, "LENGTH", WIDTH, HEIGHT, GROSSMASS,
                               LINKTOAREA, STOCKITEM, TRANINDS, ITEMCREATE, ITEMUPDATE)
          VALUES (:BLOCKNO || '/1/2', 2, :SLAB, :STOCKCODE, 'Offcut', 600, 450, 300, 0.203, 3, 'Y', :TSI, :SAWN + 12, :SAWN + 12)
          RETURNING ITEMIND INTO :BILLET;
          INSERT INTO TBLTRANSACTIONITEM (LINKTOITEM, LINKTOSLABTRAN, TRANTYPE, "DATE", COMMENT)
          VALUES (:BILLET, :TSI, 2, :SAWN + 12, 'Billets created from Bridge Saw');
        END
        S = S + 1;
      END
    END

    IF (N = 21) THEN
    BEGIN
      UPDATE TBLBLOCK SET LOGACTIVE = -1, LINKTOAREA = 3 WHERE BLOCKIND = :N;
      INSERT INTO TBLTRANSACTIONBLOCK (LINKTOBLOCK, TRANTYPE, "DATE", COMMENT)
      VALUES (:N, 3, CURRENT_TIMESTAMP - 2, 'Gang Wire Saw Request Generated');
    END
    IF (N = 24) THEN
      INSERT INTO TBLTRANSACTIONBLOCK (LINKTOBLOCK, TRANTYPE, "DATE", PRICE, COMMENT)
      VALUES (:N, 8, :BOUGHT + 60, 4850, 'Sold to Coastal Landscapes');
    IF (N = 25) THEN
    BEGIN
      UPDATE TBLBLOCK SET LINKTOAREA = 4 WHERE BLOCKIND = :N;
      INSERT INTO TBLTRANSACTIONBLOCK (LINKTOBLOCK, TRANTYPE, "DATE", COMMENT)
      VALUES (:N, 11, CURRENT_TIMESTAMP - 14, 'Movement revealed during RFID Scanner Audit: (audit0412.txt)');
    END
    IF (N = 27) THEN
      INSERT INTO TBLTRANSACTIONBLOCK (LINKTOBLOCK, TRANTYPE, "DATE", COMMENT)
      VALUES (:N, 16, CURRENT_TIMESTAMP - 14, 'Details Updated via RFID Scanner Audit: (audit0412.txt)');
    N = N + 1;
  END
END^

SET TERM ; ^

ALTER SEQUENCE GEN_TBLBLOCK_BLOCKIND RESTART WITH 50;
ALTER SEQUENCE GEN_TBLADDPSREFDOC_REFDOCIND RESTART WITH 2;
