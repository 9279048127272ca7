/* Demo accounts on a server (run by scripts/create-db --demo for a host:path target only). */
CREATE OR ALTER USER "01ADMIN" PASSWORD 'admin01' FIRSTNAME 'Demo' LASTNAME 'Administrator';
CREATE OR ALTER USER "01DESK" PASSWORD 'desk01' FIRSTNAME 'Demo' LASTNAME 'Desktop';
CREATE OR ALTER USER "01ENQ" PASSWORD 'enq01' FIRSTNAME 'Demo' LASTNAME 'Enquirer';
CREATE OR ALTER USER "01ACC" PASSWORD 'acc01' FIRSTNAME 'Demo' LASTNAME 'Accounts';
COMMIT;
