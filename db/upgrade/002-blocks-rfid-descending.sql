/* The blocks list positioned on a block far down reads the blocks just above it newest first:
   the short RFID in descending order, by an index instead of a sort of every row before it. */
CREATE DESCENDING INDEX IX_TBLBLOCK_RFIDSHORT_DESC ON TBLBLOCK COMPUTED BY (SUBSTRING(COALESCE(RFID, '') FROM 12 FOR 5));
