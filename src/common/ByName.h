#pragma once

// The first member of an option record that is filled by name only: a
// designated initialiser ({.Memo = memo, .Quiet = true}) passes it by, while
// a record filled by position does not compile, since its first value
// cannot become this member. Several fields of one type can then never be
// mixed up.
struct TByName
{
    explicit TByName() = default;
};
