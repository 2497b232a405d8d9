-- Each workstation's connection writes the number of its latest write
-- transaction here, inside that transaction: when the connection goes while
-- the commit's answer is on its way, the row read on a new connection says
-- whether the server kept the work, so the user is told saved or not saved
-- rather than "perhaps". One row per connection of a running program; rows
-- of connections long gone are removed as connections open.
create table if not exists confirmacao_gravacao (
    chave bigint not null,
    numero bigint not null,
    gravado_em datetime not null,
    primary key (chave),
    key confirmacao_gravacao_data (gravado_em)
) engine = InnoDB;
