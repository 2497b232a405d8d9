-- Every connection now refuses zero dates ('0000-00-00', and a month or day of
-- 0 such as '2026-00-10'), as the server does; rows written under a laxer mode,
-- or restored from such a copy, may still hold them. They are no day at all,
-- and a screen reading one showed an empty date or wrote one into a file (the
-- NF-e's issue date): they become null here, in every date column that takes
-- null, one pass over each table. The loader runs the upgrade in the mode those
-- rows were written in, so that this change and the ones before it can read
-- them.
delimiter //
create or replace procedure zero_dates_to_null()
begin
    declare done int default 0;
    declare t varchar(64);
    declare assignments text;
    declare conditions text;
    declare tables_ cursor for
        select col.table_name,
               group_concat(concat('`', replace(col.column_name, '`', '``'), '` = if(month(`',
                                   replace(col.column_name, '`', '``'), '`) = 0 or dayofmonth(`',
                                   replace(col.column_name, '`', '``'), '`) = 0, null, `',
                                   replace(col.column_name, '`', '``'), '`)')
                            order by col.ordinal_position separator ', '),
               group_concat(concat('month(`', replace(col.column_name, '`', '``'), '`) = 0 or dayofmonth(`',
                                   replace(col.column_name, '`', '``'), '`) = 0')
                            order by col.ordinal_position separator ' or ')
        from information_schema.columns col
        join information_schema.tables tab
          on tab.table_schema = col.table_schema and tab.table_name = col.table_name
        where col.table_schema = database() and tab.table_type = 'BASE TABLE'
          and col.data_type in ('date', 'datetime', 'timestamp') and col.is_nullable = 'YES'
        group by col.table_name
        order by col.table_name;
    declare continue handler for not found set done = 1;
    if @@session.group_concat_max_len < 1048576 then
        set session group_concat_max_len = 1048576;
    end if;
    open tables_;
    walk: loop
        fetch tables_ into t, assignments, conditions;
        if done then
            leave walk;
        end if;
        set @zero_dates_sql = concat('update `', replace(t, '`', '``'), '` set ', assignments,
                                     ' where ', conditions);
        prepare zero_dates from @zero_dates_sql;
        execute zero_dates;
        deallocate prepare zero_dates;
    end loop;
    close tables_;
end//
delimiter ;

call zero_dates_to_null();

drop procedure if exists zero_dates_to_null;
