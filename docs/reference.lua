-- The reference as a page to find one's way in: every entry heading gets an
-- anchor named after its method, the sections of a library anchors named
-- after the class they extend, and the page a contents list of them all
-- (metadata `contents`, placed by the template). An example's output is
-- labelled as such. The first heading becomes the page's title, and what
-- comes before the first section its introduction (metadata `introduction`),
-- which the template puts before the contents.

local stringify = pandoc.utils.stringify

local function html_escape(s)
  return (s:gsub('&', '&amp;'):gsub('<', '&lt;'):gsub('>', '&gt;'):gsub('"', '&quot;'))
end

-- "kpl_DrawPicture( Source As Picture, Mask As Picture ) as Picture" gives
-- the name, the parameter names and the result type ("" for none).
local function parse_declaration(declaration)
  local name, rest = declaration:match('^([%w_]+)%s*(.*)$')
  local params, result = {}, ''
  local inside, after = rest:match('^%((.-)%)%s*(.*)$')
  if inside then
    for param in inside:gmatch('[^,]+') do
      local pname = param:match('^%s*([%w_]+)')
      if pname then params[#params + 1] = pname end
    end
  else
    after = rest
  end
  result = after:match('^[Aa][Ss]%s+([%w_]+)') or ''
  return name, params, result
end

-- The class a section heading names: "Class `DblPoint`" and "Extension of
-- `Picture`" the class, "Global methods" none.
local function class_of(heading)
  for _, inline in ipairs(heading.content) do
    if inline.t == 'Code' then return inline.text end
  end
  return nil
end

local function all_distinct(values)
  local seen = {}
  for _, v in ipairs(values) do
    if seen[v] then return false end
    seen[v] = true
  end
  return true
end

-- The entries grouped by one field, and that field's values in the order
-- they first come.
local function group_by(entries, field)
  local groups, keys = {}, {}
  for _, e in ipairs(entries) do
    local key = e[field]
    if not groups[key] then
      groups[key] = {}
      keys[#keys + 1] = key
    end
    table.insert(groups[key], e)
  end
  return groups, keys
end

-- Anchors named after the method; where a name is registered more than once,
-- a suffix that tells its entries apart: the class where they are in
-- different classes, and within one class the parameter names, else the
-- result type.
local function assign_anchors(entries)
  local by_name, names = group_by(entries, 'name')
  for _, name in ipairs(names) do
    local by_owner, owners = group_by(by_name[name], 'owner')
    for _, owner in ipairs(owners) do
      local same = by_owner[owner]
      local params, results = {}, {}
      for _, e in ipairs(same) do
        params[#params + 1] = table.concat(e.params, '-')
        results[#results + 1] = e.result
      end
      for _, e in ipairs(same) do
        e.anchor = #owners > 1 and (name .. '-' .. owner) or name
        if #same > 1 then
          if all_distinct(params) then
            e.anchor = e.anchor .. '-' .. table.concat(e.params, '-')
            e.overload = '(' .. table.concat(e.params, ', ') .. ')'
          elseif all_distinct(results) then
            e.anchor = e.anchor .. '-' .. e.result
            e.overload = 'As ' .. e.result
          else
            e.anchor = e.anchor .. '-' .. table.concat(e.params, '-') .. '-' .. e.result
            e.overload = '(' .. table.concat(e.params, ', ') .. ') As ' .. e.result
          end
        end
      end
    end
  end
end

local function link(target, inlines)
  return pandoc.Link(inlines, '#' .. target)
end

-- The heading of an entry: the class it belongs to, the name set apart
-- from the rest of the declaration, what the heading says after it (such
-- as "(read-only)"), and a link to itself to share.
local function entry_heading(heading, e)
  local rest = e.declaration:sub(#e.name + 1)
  local owner = e.owner == 'global' and (e.library .. ', global') or e.owner
  local inlines = {
    pandoc.RawInline('html', '<span class="owner">' .. html_escape(owner) .. '</span>'),
    pandoc.RawInline('html', '<code><span class="name">' .. html_escape(e.name) .. '</span>'
      .. html_escape(rest) .. '</code>'),
  }
  local note = {}
  for i, inline in ipairs(heading.content) do
    if i > 1 then note[#note + 1] = inline end
  end
  if #note > 0 then inlines[#inlines + 1] = pandoc.Span(note, pandoc.Attr('', { 'note' })) end
  inlines[#inlines + 1] = pandoc.Space()
  inlines[#inlines + 1] = pandoc.RawInline('html', '<a class="self" href="#' .. e.anchor
    .. '" aria-label="Link to ' .. html_escape(e.name) .. '">#</a>')
  return pandoc.Header(4, inlines, pandoc.Attr(e.anchor, { 'entry' }))
end

function Pandoc(doc)
  local blocks = doc.blocks
  local entries = {}
  local library, owner = nil, nil
  local part, group = nil, nil  -- the contents items of the current level 2 and 3 headings
  local title = nil
  local introduction = {}
  local outline = {}

  for i, block in ipairs(blocks) do
    if #outline == 0 and not (block.t == 'Header' and block.level <= 2) then
      if title then introduction[#introduction + 1] = block end
      blocks[i] = pandoc.Null()
    elseif block.t == 'Header' then
      if block.level == 1 and not title then
        title = block.content
        blocks[i] = pandoc.Null()
      elseif block.level == 2 then
        local text = stringify(block)
        library = text:match('^Kaprel') and text or nil
        if library then block.identifier = library end
        part = { label = block.content, anchor = block.identifier, children = {} }
        outline[#outline + 1] = part
        group, owner = nil, nil
      elseif block.level == 3 and part then
        if library then
          owner = class_of(block) or 'global'
          block.identifier = library .. '-' .. owner
        end
        group = { label = block.content, anchor = block.identifier, children = {} }
        table.insert(part.children, group)
      elseif block.level == 4 and library and block.content[1] and block.content[1].t == 'Code' then
        local declaration = block.content[1].text
        local name, params, result = parse_declaration(declaration)
        local e = {
          index = i, declaration = declaration, name = name, params = params, result = result,
          owner = owner or 'global', library = library, heading = block,
        }
        entries[#entries + 1] = e
        table.insert((group or part).children, e)
      end
    end
  end

  assign_anchors(entries)
  for _, e in ipairs(entries) do blocks[e.index] = entry_heading(e.heading, e) end

  -- The contents list, nested as the page is.
  local function items(children)
    local list = {}
    for _, c in ipairs(children) do
      if c.name then
        local label = { pandoc.Code(c.name) }
        if c.overload then
          label[#label + 1] = pandoc.Space()
          label[#label + 1] = pandoc.Span({ pandoc.Str(c.overload) }, pandoc.Attr('', { 'overload' }))
        end
        list[#list + 1] = { pandoc.Plain({ link(c.anchor, label) }) }
      else
        local item = { pandoc.Plain({ link(c.anchor, c.label) }) }
        if #c.children > 0 then item[#item + 1] = pandoc.BulletList(items(c.children)) end
        list[#list + 1] = item
      end
    end
    return list
  end
  doc.meta.contents = pandoc.MetaBlocks({ pandoc.BulletList(items(outline)) })
  if title then doc.meta.title = pandoc.MetaInlines(title) end
  doc.meta.introduction = pandoc.MetaBlocks(introduction)

  -- An example's output is labelled and set apart from the example, and the
  -- two are held together, for the page's script to give the example a Run
  -- button; a table scrolls in a box of its own where the column is too
  -- narrow for it.
  local function is_code(block, class)
    return block and block.t == 'CodeBlock' and block.classes:includes(class)
  end
  local function output(block)
    return pandoc.Div({
      pandoc.Div({ pandoc.Plain({ pandoc.Str('Output') }) }, pandoc.Attr('', { 'output-label' })),
      block,
    }, pandoc.Attr('', { 'output' }))
  end
  local kept = {}
  for _, block in ipairs(blocks) do
    if block.t ~= 'Null' then kept[#kept + 1] = block end
  end
  local out = {}
  local i = 1
  while i <= #kept do
    local block = kept[i]
    if block.t == 'Table' then
      out[#out + 1] = pandoc.Div({ block }, pandoc.Attr('', { 'table-box' }))
    elseif is_code(block, 'vb') and is_code(kept[i + 1], 'output') then
      out[#out + 1] = pandoc.Div({ block, output(kept[i + 1]) }, pandoc.Attr('', { 'example' }))
      i = i + 1
    elseif is_code(block, 'output') then
      out[#out + 1] = output(block)
    else
      out[#out + 1] = block
    end
    i = i + 1
  end
  doc.blocks = out
  return doc
end
