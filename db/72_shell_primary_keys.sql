-- Every table has a primary key. A database cluster whose every node takes
-- writes (and any replica fed row by row) finds a changed row on the other
-- nodes by its key; a table without one cannot be kept the same everywhere,
-- and a replica would read the whole table for each row changed. These
-- tables had none of their own: each takes an auto-increment id, numbered in
-- the order its rows are written, which also orders rows that are otherwise
-- alike.
alter table aprcred add column if not exists id int not null auto_increment primary key;
alter table itensos add column if not exists id int not null auto_increment primary key;
alter table itensosinacabado add column if not exists id int not null auto_increment primary key;
alter table log_sistema add column if not exists id int not null auto_increment primary key;
alter table notas_nfe add column if not exists id int not null auto_increment primary key;
alter table pagtitulocred add column if not exists id int not null auto_increment primary key;
alter table pedidotroca add column if not exists id int not null auto_increment primary key;
alter table pedidoaux add column if not exists id int not null auto_increment primary key;
alter table pedidousadoitens add column if not exists id int not null auto_increment primary key;
