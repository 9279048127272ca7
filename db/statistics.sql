/* Index statistics: an index made on an empty table keeps a selectivity of 0 until it is
   recomputed, and with that the server plans some report statements as whole-table scans.
   Computes them for every index. */
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE NAME VARCHAR(63);
BEGIN
  FOR SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES INTO :NAME DO
    EXECUTE STATEMENT 'SET STATISTICS INDEX "' || REPLACE(NAME, '"', '""') || '"';
END^
SET TERM ; ^
COMMIT;
