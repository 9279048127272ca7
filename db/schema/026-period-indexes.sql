/* Indexes for the period reports. The month-key indexes carry exactly the month key the
   reporting views give as MDATE, so that a view condition MDATE = ? reads one month through
   them; a change to the views' month expression must change these with it. Sales, block
   processing and slab creation are found by event type and date. */
CREATE INDEX IX_TBLTRANSBLOCK_MKEY ON TBLTRANSACTIONBLOCK
  COMPUTED BY (LPAD(EXTRACT(MONTH FROM "DATE"), 2, '0') || EXTRACT(YEAR FROM "DATE"));
CREATE INDEX IX_TBLTRANSSLAB_MKEY ON TBLTRANSACTIONSLAB
  COMPUTED BY (LPAD(EXTRACT(MONTH FROM "DATE"), 2, '0') || EXTRACT(YEAR FROM "DATE"));
CREATE INDEX IX_TBLJSITEM_MKEY ON TBLJSITEM
  COMPUTED BY (LPAD(EXTRACT(MONTH FROM JSITEMCOMPDATE), 2, '0') || EXTRACT(YEAR FROM JSITEMCOMPDATE));
CREATE INDEX IX_TBLTRANSBLOCK_TYPEDATE ON TBLTRANSACTIONBLOCK (TRANTYPE, "DATE");
CREATE INDEX IX_TBLTRANSSLAB_TYPEDATE ON TBLTRANSACTIONSLAB (TRANTYPE, "DATE");
