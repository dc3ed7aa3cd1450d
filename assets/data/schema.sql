-- The question bank and the teams. Every field of 题库 is text; the drawn flag is "0" or "1".
CREATE TABLE 题库 (
    编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    类型 TEXT,
    题目 TEXT,
    答案 TEXT,
    限时 TEXT,
    分值 TEXT,
    是否抽过 TEXT
);

CREATE TABLE 分数 (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    选手 TEXT,
    分数 INTEGER
);

-- The counts and the draw select by type and drawn flag: with this index SQLite finds a type's undrawn
-- questions without reading the rest of the bank.
CREATE INDEX 题库_类型_是否抽过 ON 题库 (类型, 是否抽过);
