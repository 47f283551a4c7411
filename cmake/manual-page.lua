-- pandoc filter that makes the manual page dbfmt.1 out of docs/command.md.
--
-- The Markdown file opens with a note for its readers that the page leaves
-- out: everything before the NAME section.  Its option lists are Markdown
-- bullet lists whose items open with the option in code,
-- "- `--schema SPEC`: ...", which read well where Markdown is shown; the
-- page gets them as the tagged paragraphs (.TP) that manual pages use, the
-- option in bold and its value's name in italics.

local function option_term(text)
  local option, value = text:match("^(%S+)%s*(.*)$")
  local term = { pandoc.Strong({ pandoc.Str(option) }) }
  if value ~= "" then
    table.insert(term, pandoc.Space())
    table.insert(term, pandoc.Emph({ pandoc.Str(value) }))
  end
  return term
end

-- The item's term and description, or nil when it does not open with an
-- option in code followed by a colon.
local function option_item(item)
  local first = item[1]
  if not first or (first.t ~= "Plain" and first.t ~= "Para") then return nil end
  local inlines = first.content
  if #inlines < 2 or inlines[1].t ~= "Code" or not inlines[1].text:match("^%-")
      or inlines[2].t ~= "Str" or inlines[2].text:sub(1, 1) ~= ":" then
    return nil
  end
  local rest = pandoc.List({})
  local after_colon = inlines[2].text:sub(2)
  if after_colon ~= "" then rest:insert(pandoc.Str(after_colon)) end
  for i = 3, #inlines do
    if not (#rest == 0 and inlines[i].t == "Space") then rest:insert(inlines[i]) end
  end
  local blocks = pandoc.List({ pandoc.Plain(rest) })
  for i = 2, #item do blocks:insert(item[i]) end
  return { option_term(inlines[1].text), { blocks } }
end

function BulletList(list)
  local items = {}
  for _, item in ipairs(list.content) do
    local converted = option_item(item)
    if not converted then return nil end
    table.insert(items, converted)
  end
  return pandoc.DefinitionList(items)
end

-- pandoc gives a table with widths the whole 70 ens of a page's line,
-- which the gap between the columns makes too wide for an 80-column
-- terminal: 90 % of it leaves room for the gaps.
--
-- tbl cannot break a row's text block across a page, and warns where a
-- table starts near a page's foot; asking for room for the table first
-- (two lines a row, a few for the heading) starts it on the next page
-- instead, wherever the text before it ends.
function Table(tbl)
  for _, spec in ipairs(tbl.colspecs) do
    if type(spec[2]) == "number" then spec[2] = spec[2] * 0.9 end
  end
  local rows = #tbl.head.rows
  for _, body in ipairs(tbl.bodies) do rows = rows + #body.body end
  return { pandoc.RawBlock("man", ".ne " .. (2 * rows + 3) .. "v"), tbl }
end

function Pandoc(doc)
  local blocks = pandoc.List({})
  local started = false
  for _, block in ipairs(doc.blocks) do
    started = started or (block.t == "Header" and pandoc.utils.stringify(block) == "NAME")
    if started then blocks:insert(block) end
  end
  doc.blocks = blocks
  return doc
end
