-- The price-release log keeps the seller (the user at the workstation) in
-- codusuario/usuario, which the release analysis reads; the supervisor who
-- released goes into columns of their own.
alter table liberacaopreco
    add column if not exists codsupervisor int null,
    add column if not exists supervisor varchar(20) null;
