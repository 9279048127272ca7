/* Server functions called from the program's SQL. They compute only and touch no table, so every
   user may run them (granted to PUBLIC in 070-roles.sql). */

SET TERM ^ ;

/* Rounds to a fixed number of decimals, halves away from zero (3 for volumes and masses, 2 for
   money). The value is taken through NUMERIC(18,6) first, so that a binary fraction such as
   2.675 rounds as written; values too large for that scale are rounded as they are. */
CREATE FUNCTION F_FIXEDPOINT (VAL DOUBLE PRECISION, PLACES INTEGER)
RETURNS DOUBLE PRECISION
AS
BEGIN
  IF (VAL IS NULL OR PLACES IS NULL) THEN
    RETURN NULL;
  IF (ABS(VAL) < 9000000000000.0) THEN
    RETURN ROUND(CAST(VAL AS NUMERIC(18,6)), PLACES);
  RETURN ROUND(VAL, PLACES);
END^

/* Pads a text on the left with a fill character up to a width. Unlike LPAD it never cuts a
   longer text: F_PADLEFT('12345','0',3) is '12345'. Numbers are taken as their text, so
   F_PADLEFT(F_MONTH(D),'0',2) gives '03' for March. */
CREATE FUNCTION F_PADLEFT (TXT VARCHAR(1024), FILL VARCHAR(10), WIDTH INTEGER)
RETURNS VARCHAR(1024)
AS
BEGIN
  IF (TXT IS NULL) THEN
    RETURN NULL;
  IF (WIDTH IS NULL OR FILL IS NULL OR FILL = '' OR CHAR_LENGTH(TXT) >= WIDTH) THEN
    RETURN TXT;
  RETURN LPAD(TXT, WIDTH, FILL);
END^

/* Month number (1 to 12) of a date or timestamp. */
CREATE FUNCTION F_MONTH (D TIMESTAMP)
RETURNS INTEGER
AS
BEGIN
  RETURN EXTRACT(MONTH FROM D);
END^

/* Year number of a date or timestamp. */
CREATE FUNCTION F_YEAR (D TIMESTAMP)
RETURNS INTEGER
AS
BEGIN
  RETURN EXTRACT(YEAR FROM D);
END^

/* English name of the month of a date ("January" to "December"). */
CREATE FUNCTION F_CMONTHLONG (D TIMESTAMP)
RETURNS VARCHAR(9)
AS
BEGIN
  RETURN DECODE(EXTRACT(MONTH FROM D),
    1, 'January', 2, 'February', 3, 'March', 4, 'April', 5, 'May', 6, 'June',
    7, 'July', 8, 'August', 9, 'September', 10, 'October', 11, 'November', 12, 'December');
END^

/* A text without blanks at either end. */
CREATE FUNCTION F_LRTRIM (TXT VARCHAR(8000))
RETURNS VARCHAR(8000)
AS
BEGIN
  RETURN TRIM(BOTH FROM TXT);
END^

/* Money as text for pick lists: a dollar sign, thousands separated by commas and two decimals,
   the sign in front: 1234.5 gives '$1,234.50', -0.5 gives '-$0.50'. */
CREATE FUNCTION F_DOLLARVAL (VAL DOUBLE PRECISION)
RETURNS VARCHAR(40)
AS
  DECLARE CENTS BIGINT;
  DECLARE WHOLE VARCHAR(30);
  DECLARE GROUPED VARCHAR(40) = '';
  DECLARE FRACTION VARCHAR(2);
  DECLARE SIGN VARCHAR(1) = '';
BEGIN
  IF (VAL IS NULL) THEN
    RETURN NULL;
  CENTS = ABS(CAST(ROUND(CAST(VAL AS NUMERIC(18,4)), 2) * 100 AS BIGINT));
  WHOLE = CAST(CENTS / 100 AS VARCHAR(30));
  FRACTION = LPAD(CAST(MOD(CENTS, 100) AS VARCHAR(2)), 2, '0');
  WHILE (CHAR_LENGTH(WHOLE) > 3) DO
  BEGIN
    GROUPED = ',' || RIGHT(WHOLE, 3) || GROUPED;
    WHOLE = LEFT(WHOLE, CHAR_LENGTH(WHOLE) - 3);
  END
  IF (VAL < 0 AND CENTS > 0) THEN
    SIGN = '-';
  RETURN SIGN || '$' || WHOLE || GROUPED || '.' || FRACTION;
END^

SET TERM ; ^
