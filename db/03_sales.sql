-- Sales orders.
-- Tables of this subsystem are added here as its screens are built.

-- Order headers; for now only what the login's customer clean-up checks.
create table pedido (
    numped int not null auto_increment,
    codcli bigint,
    primary key (numped),
    key ix_pedido_codcli (codcli)
) engine=InnoDB;
