-- The kept totals (resumovendas, resumotitulos) take the server that wrote a
-- row into its key: on a database cluster every node takes writes, and two
-- orders of one product and day saved on two nodes added to the same row,
-- which the cluster then refused to one of them at its commit, the busiest
-- rows of the database. Each server now adds to rows of its own (the column's
-- default is the server's id, so the triggers' statements and the totals'
-- build are the same as before) and the readers sum a key's rows, whichever
-- servers wrote them. On a single server every row is that server's: one row
-- per key, as before. A cluster gives each node a server id of its own.
alter table resumovendas
    add column if not exists servidor int unsigned not null default (@@server_id),
    drop primary key,
    add primary key (tipodata, periodo, data, Estatistica, codprod, servidor);
alter table resumotitulos
    add column if not exists servidor int unsigned not null default (@@server_id),
    drop primary key,
    add primary key (periodo, data, codcli, servidor);
