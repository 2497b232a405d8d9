-- An exchange or warranty return is written at its start and its lines as
-- they are typed; 'S' marks one still being typed, until its Save. Reports
-- skip it, and one a stopped workstation left is removed at its user's next
-- login. Rows from before this change are saved ones (null).
alter table troca add column if not exists EmDigitacao char(1);
