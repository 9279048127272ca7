/* Demo users, one per role. The embedded engine trusts the user name it is given, so the grants
   are all it needs; on a server scripts/create-db also creates the accounts
   (db/demo/server/users.sql). */
GRANT DBADMIN TO USER "01ADMIN";
GRANT DESKTOPUSER TO USER "01DESK";
GRANT ENQUIRER TO USER "01ENQ";
GRANT ACCOUNTS TO USER "01ACC";
