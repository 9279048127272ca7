/* A password change is now recorded by the server's own trigger: no role may insert into
   USERAUDIT any longer (a row written by hand would reset the age of a password that never
   changed). */
REVOKE INSERT ON USERAUDIT FROM DBADMIN, DESKTOPUSER, ENQUIRER, ACCOUNTS;
