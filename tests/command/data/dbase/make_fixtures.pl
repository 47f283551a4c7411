#!/usr/bin/perl
# Writes the fixtures made by Perl's XBase module (Debian's
# libdbd-xbase-perl): xbase_db3 (dBASE III, version byte 0x83, with a
# dBASE III .dbt), xbase_db4 (dBASE IV, version byte 0x8B, with a
# dBASE IV .dbt, and a text field longer than 255 bytes, whose length's
# high byte XBase keeps in the decimals byte) and xbase_v4 (XBase's
# "version 4" without memo, version byte 0x04), xbase_v4_memo (that
# "version 4" with a memo field, which XBase writes under version byte
# 0x84, with a dBASE IV .dbt).  Texts are given as the
# bytes of the code page the header names.  The date of the last change
# is set to 2026-01-02 in XBase's form of the year byte, so that a rerun
# writes the same bytes.
use strict;
use warnings;
use File::Basename qw(dirname);
use XBase;

my $here = dirname(__FILE__);

sub fix_date {
    my ($file) = @_;
    open(my $fh, '+<:raw', $file) or die "$file: $!";
    seek($fh, 1, 0);
    read($fh, my $year, 1);
    seek($fh, 1, 0);
    print $fh pack('C3', ord($year) < 100 ? 26 : 126, 1, 2);
    close($fh);
}

sub make {
    my ($name, $version, $codepage, $fields, $rows, $deleted) = @_;
    unlink("$here/$name.dbf", "$here/$name.dbt");
    my $table = XBase->create(
        name           => "$here/$name.dbf",
        version        => $version,
        codepage       => $codepage,
        field_names    => [ map { $_->[0] } @$fields ],
        field_types    => [ map { $_->[1] } @$fields ],
        field_lengths  => [ map { $_->[2] } @$fields ],
        field_decimals => [ map { $_->[3] } @$fields ],
    ) or die XBase->errstr;
    for my $i (0 .. $#$rows) {
        $table->set_record($i, @{ $rows->[$i] }) or die $table->errstr;
    }
    $table->delete_record($_) for @$deleted;
    $table->close();
    fix_date("$here/$name.dbf");
}

# cp437 (language driver 0x01): 0x80 is C cedilla, 0x82 e acute, 0x94 o
# umlaut.  A memo with a CR LF and one with a bare LF; a record of empty
# values; a deleted record.
make('xbase_db3', 0x83, 0x01,
    [ [ 'NAME', 'C', 15, 0 ], [ 'AMOUNT', 'N', 10, 3 ], [ 'BORN', 'D', 8, 0 ],
      [ 'OK', 'L', 1, 0 ], [ 'NOTE', 'M', 10, 0 ] ],
    [ [ "\x80a va", 1234.5, '20260102', 1, "r\x82sum\x82\r\nligne deux" ],
      [ "B\x94rje", -0.001, '19991231', 0, "just\nLF" ],
      [ undef, undef, undef, undef, undef ],
      [ 'gone', 1, '20000101', 1, 'deleted memo' ] ],
    [3]);

# cp850 (language driver 0x02): 0x9B is o slash, 0x86 a ring.  A 300-byte
# text field, a float field, a memo longer than one 512-byte block.
make('xbase_db4', 0x8B, 0x02,
    [ [ 'LONGTEXT', 'C', 300, 0 ], [ 'RATE', 'F', 12, 5 ], [ 'DAY', 'D', 8, 0 ],
      [ 'NOTE', 'M', 10, 0 ] ],
    [ [ 'S' . "\x9B" . 'ren ' . ('z' x 280) . ' end', 3.14159, '20261230',
        'start ' . ('m' x 600) . "\r\nlast line" ],
      [ "\x86se", -2.5, undef, 'kort' ],
      [ undef, undef, undef, undef ] ],
    []);

# cp1252 (language driver 0x03): 0xE9 is e acute.  No memo field, so the
# version byte stays 0x04.
make('xbase_v4', 4, 0x03,
    [ [ 'NAME', 'C', 8, 0 ], [ 'QTY', 'N', 6, 1 ], [ 'DAY', 'D', 8, 0 ], [ 'OK', 'L', 1, 0 ] ],
    [ [ "caf\xE9", 12.5, '20260102', 1 ], [ undef, undef, undef, undef ] ],
    []);

# The same "version 4" with a memo field: version byte 0x84, the memo
# file in the dBASE IV form.  cp1252: 0xE9 is e acute, 0x80 the euro sign.
make('xbase_v4_memo', 4, 0x03,
    [ [ 'NAME', 'C', 8, 0 ], [ 'NOTE', 'M', 10, 0 ] ],
    [ [ "caf\xE9", "\x80 5\r\nsecond line" ], [ 'long', 'x' x 600 ], [ undef, undef ] ],
    []);
