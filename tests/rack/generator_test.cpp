// The level generator: the level table, kinds and names, the faulty pick,
// port layout, starting cables and determinism.
#include <algorithm>
#include <set>

#include "tests/rack/rack_fixture.h"

namespace {

using rack_test::level_text;

class RackGenerator : public RackFixture {};

// The argument is the number of devices, not the level. Indices 6 and 8 never appear, since those
// places hold the UPS and the PDU.
std::vector<std::int64_t> candidates_for(std::int64_t n) {
  // Devices from index 2 that can be faulty (never a UPS or a PDU).
  switch (n) {
    case 5: return {2, 3, 4};
    case 6:
    case 7: return {2, 3, 4, 5};
    case 8:
    case 9: return {2, 3, 4, 5, 7};
    case 10: return {2, 3, 4, 5, 7, 9};
    default: return {2, 3, 4, 5, 7, 9, 10};
  }
}

// One device is added every three levels: level 4 has 6, and 5 + 18 / 3 reaches the limit of 11 at
// level 19.
std::int64_t device_count_for(std::int64_t level) { return std::min<std::int64_t>(11, 5 + (level - 1) / 3); }

}  // namespace

TEST_F(RackGenerator, LevelOneIsTheFixedIntroductoryRack) {
  generate(1);
  ASSERT_EQ(m->devices.size(), 5u);
  const char* names[] = {"PATCH PANEL", "CORE SWITCH", "SERVER 02", "STORAGE 03", "SERVER 04"};
  // Port ids run on from one device to the next, so each start is the sum of the counts before it:
  // 8, 8 + 8, 16 + 2 and 18 + 4.
  const std::size_t first_port[] = {0, 8, 16, 18, 22};
  const std::size_t port_count[] = {8, 8, 2, 4, 2};
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(m->devices[i].name, names[i]);
    ASSERT_EQ(m->devices[i].port_ids.size(), port_count[i]);
    for (std::size_t k = 0; k < port_count[i]; ++k) EXPECT_EQ(m->devices[i].port_ids[k], std::int64_t(first_port[i] + k));
  }
  EXPECT_EQ(m->ports.size(), 24u);
  EXPECT_EQ(m->target_device_id, 4);
  EXPECT_TRUE(m->devices[4].is_faulty);
  EXPECT_EQ(m->base_reward, 272);

  ASSERT_EQ(m->cables.size(), 4u);
  // The first two cables tie the switch's first ports to the faulty server's ports 22 and 23, in
  // order.
  EXPECT_EQ(m->cables[0].a_port_id, 8);
  EXPECT_EQ(m->cables[0].b_port_id, 22);
  EXPECT_EQ(m->cables[1].a_port_id, 9);
  EXPECT_EQ(m->cables[1].b_port_id, 23);
  EXPECT_EQ(m->cables[2].a_port_id, 10);
  EXPECT_EQ(m->cables[3].a_port_id, 11);
  // The decoys end on a random port of server 02 or storage 03, whose ids are 16 to 21. Only the
  // range can be stated without repeating the draws.
  for (int c = 2; c < 4; ++c) {
    EXPECT_GE(m->cables[c].b_port_id, 16);
    EXPECT_LE(m->cables[c].b_port_id, 21);
  }
  // A port takes one cable, so the second decoy cannot land on the first one's port.
  EXPECT_NE(m->cables[2].b_port_id, m->cables[3].b_port_id);
  const engine::Color palette[] = {{0.1f, 0.75f, 1.0f, 1.0f}, {1.0f, 0.85f, 0.12f, 1.0f},
                                   {0.35f, 1.0f, 0.45f, 1.0f}, {1.0f, 0.42f, 0.18f, 1.0f}};
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(m->cables[c].kind, "network");
    EXPECT_EQ(m->cables[c].color_value, palette[c]);
  }
}

TEST_F(RackGenerator, DeviceCountAndFaceHeightFollowTheLevelTable) {
  struct Row {
    std::int64_t level;
    std::size_t devices;
    // The faces share a height of 4.92 after gaps of 0.08: six devices leave (4.92 - 5 * 0.08) / 6
    // = 4.52 / 6. Five devices would get 0.92 each and are held at 0.78, so their stack is only
    // 4.22 high and ends at 2.46 - 4.22 = -1.76.
    double face_height;
    double stack_bottom;
  };
  const Row rows[] = {
      {1, 5, 0.78, -1.76},          {3, 5, 0.78, -1.76},           {4, 6, 4.52 / 6, -2.46},
      {6, 6, 4.52 / 6, -2.46},      {7, 7, 4.44 / 7, -2.46},       {9, 7, 4.44 / 7, -2.46},
      {10, 8, 4.36 / 8, -2.46},     {12, 8, 4.36 / 8, -2.46},      {13, 9, 4.28 / 9, -2.46},
      {15, 9, 4.28 / 9, -2.46},     {16, 10, 0.42, -2.46},         {18, 10, 0.42, -2.46},
      {19, 11, 4.12 / 11, -2.46},   {100, 11, 4.12 / 11, -2.46},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.level);
    generate(row.level);
    ASSERT_EQ(m->devices.size(), row.devices);
    EXPECT_EQ(m->base_reward, 260 + 12 * row.level);
    for (const auto& d : m->devices) {
      EXPECT_NEAR(d.size.x, 4.35, 1e-6);
      EXPECT_NEAR(d.size.y, row.face_height, 1e-6);
      EXPECT_NEAR(d.size.z, 0.23, 1e-6);
      EXPECT_EQ(d.pos.x, 0.0f);
      EXPECT_EQ(d.pos.z, 0.0f);
    }
    // A device's position is the centre of its face, so half the height is added or taken away to
    // reach the edges of the stack.
    EXPECT_NEAR(m->devices.front().pos.y + row.face_height / 2, 2.46, 1e-5);
    EXPECT_NEAR(m->devices.back().pos.y - row.face_height / 2, row.stack_bottom, 1e-5);
    for (std::size_t i = 1; i < m->devices.size(); ++i) {
      EXPECT_NEAR(m->devices[i - 1].pos.y - m->devices[i].pos.y, row.face_height + 0.08, 1e-5);
    }
  }
}

TEST_F(RackGenerator, KindsNamesAndPortsByIndex) {
  struct Row {
    const char* kind;
    const char* name;
    std::size_t ports;
    const char* port_kind;
  };
  // Level 19: the full eleven devices; panel 8 + 19/5 = 11 ports, switch 8 + 19/6 = 11.
  const Row rows[] = {
      {"patch", "PATCH PANEL", 11, "network"}, {"switch", "CORE SWITCH", 11, "network"},
      {"server", "SERVER 02", 2, "network"},   {"storage", "STORAGE 03", 4, "network"},
      {"server", "SERVER 04", 2, "network"},   {"firewall", "FIREWALL", 4, "network"},
      {"ups", "UPS 06", 3, "power"},           {"server", "SERVER 07", 2, "network"},
      {"pdu", "PDU 08", 4, "power"},           {"storage", "STORAGE 09", 4, "network"},
      {"server", "SERVER 10", 2, "network"},
  };
  generate(19);
  ASSERT_EQ(m->devices.size(), 11u);
  // Counts through all devices without restarting, which shows that ids have no gaps and follow
  // the order of devices. Port names, in contrast, start again at P1 on each device.
  std::int64_t next_port = 0;
  for (std::size_t i = 0; i < 11; ++i) {
    SCOPED_TRACE(i);
    const auto& d = m->devices[i];
    EXPECT_EQ(d.id, std::int64_t(i));
    EXPECT_EQ(d.kind, rows[i].kind);
    EXPECT_EQ(d.name, rows[i].name);
    ASSERT_EQ(d.port_ids.size(), rows[i].ports);
    for (std::size_t k = 0; k < d.port_ids.size(); ++k) {
      const PortData* p = m->_get_port(d.port_ids[k]);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->id, next_port++);
      EXPECT_EQ(p->device_id, d.id);
      EXPECT_EQ(p->kind, rows[i].port_kind);
      EXPECT_EQ(p->name, "P" + std::to_string(k + 1));
    }
  }
  EXPECT_EQ(next_port, std::int64_t(m->ports.size()));
  // The pool repeats after nine entries.
  EXPECT_EQ(m->_device_kinds_for_count(13)[11], "server");
  // The pool begins at index 2, after the panel and the switch, so index 11 is like index 2 and
  // index 12 like index 3.
  EXPECT_EQ(m->_device_kinds_for_count(13)[12], "storage");
  // A kind the naming does not know falls back to a server's name with the index.
  EXPECT_EQ(m->_name_for_device("router", 12), "SERVER 12");
}

TEST_F(RackGenerator, PanelAndSwitchPortsGrowWithTheLevel) {
  struct Row {
    const char* kind;
    std::int64_t level;
    std::int64_t ports;
  };
  const Row rows[] = {
      {"patch", 1, 8},   {"patch", 4, 8},    {"patch", 5, 9},    {"patch", 29, 13},  {"patch", 30, 14},
      {"patch", 100, 14}, {"switch", 1, 8},  {"switch", 5, 8},   {"switch", 6, 9},   {"switch", 35, 13},
      {"switch", 36, 14}, {"switch", 100, 14}, {"server", 50, 2}, {"storage", 50, 4}, {"firewall", 50, 4},
      {"ups", 50, 3},     {"pdu", 50, 4},     {"router", 50, 2},
  };
  // The panel gains a port every 5 levels and the switch every 6, from 8 up to 14: the panel has 8
  // + 29 / 5 = 13 at level 29 and 14 at level 30. Other kinds keep their count whatever the level,
  // and an unknown kind gets a server's 2.
  for (const Row& row : rows) {
    EXPECT_EQ(m->_port_count_for_device(row.kind, row.level), row.ports) << row.kind << " at " << row.level;
  }
  generate(30);
  EXPECT_EQ(m->devices[0].port_ids.size(), 14u);
  EXPECT_EQ(m->devices[1].port_ids.size(), 13u);
}

TEST_F(RackGenerator, FaultyDeviceIsTheFirstDrawAmongTheCandidates) {
  std::set<std::int64_t> picked_on_full_racks;
  for (std::int64_t level = 1; level <= 100; ++level) {
    // The expected device comes from a second generator with the same seed, so a draw added before
    // the faulty pick would show as a different device.
    SCOPED_TRACE(level);
    generate(level);
    const auto candidates = candidates_for(device_count_for(level));
    std::int64_t faulty_count = 0;
    for (const auto& d : m->devices) faulty_count += d.is_faulty ? 1 : 0;
    ASSERT_EQ(faulty_count, 1);
    ASSERT_GE(m->target_device_id, 0);
    EXPECT_TRUE(m->devices[m->target_device_id].is_faulty);

    LevelRandom reference;
    reference.seed(static_cast<std::uint64_t>(level * 19391 + 7717));
    // Both bounds of `randi_range` can be drawn, hence the size minus one.
    const auto drawn = candidates[reference.randi_range(0, std::int64_t(candidates.size()) - 1)];
    // The first three levels always fail at device 4, whatever the draw says.
    EXPECT_EQ(m->target_device_id, level < 4 ? 4 : drawn);
    if (device_count_for(level) == 11) picked_on_full_racks.insert(m->target_device_id);
  }
  // The draw really decides: a full rack does not always fail in one place.
  EXPECT_GE(picked_on_full_racks.size(), 3u);
}

TEST_F(RackGenerator, PortRowsAcrossTheFace) {
  generate(19);
  // The outermost ports lie this far apart, 0.55 of the face width or about 2.39, so columns run
  // from -u / 2 to u / 2.
  const double u = 4.35 * 0.55;
  struct Row {
    std::size_t device;
    std::vector<double> xs;  // in multiples of u, left to right
    std::size_t per_row;
  };
  const Row rows[] = {
      {2, {-0.5, 0.5}, 2},
      {6, {-0.5, 0.0, 0.5}, 3},
      {3, {-0.5, -0.5 + 1.0 / 3, -0.5 + 2.0 / 3, 0.5}, 4},
      {8, {-0.5, -0.5 + 1.0 / 3, -0.5 + 2.0 / 3, 0.5}, 4},
      // The panel: a full row of seven u / 6 apart, then four more on the same columns.
      {0, {-0.5, -1.0 / 3, -1.0 / 6, 0, 1.0 / 6, 1.0 / 3, 0.5, -0.5, -1.0 / 3, -1.0 / 6, 0}, 7},
  };
  for (const Row& row : rows) {
    const auto& d = m->devices[row.device];
    SCOPED_TRACE(d.name);
    const double h = d.size.y;
    ASSERT_EQ(d.port_ids.size(), row.xs.size());
    // A second row moves the first one slightly: a lone row lies at -0.17 of the height, the upper
    // of two at -0.16. The lower row is a fixed 0.16 further down, whatever the face height.
    const bool single_row = row.xs.size() <= row.per_row;
    for (std::size_t k = 0; k < row.xs.size(); ++k) {
      const PortData& p = m->ports[d.port_ids[k]];
      const double y = single_row ? -0.17 * h : (k < row.per_row ? -0.16 * h : -0.16 * h - 0.16);
      EXPECT_NEAR(p.local_pos.x, row.xs[k] * u, 1e-5);
      EXPECT_NEAR(p.local_pos.y, y, 1e-5);
      EXPECT_NEAR(p.local_pos.z, 0.19, 1e-6);
      // `world_pos` is the device position plus the local one. The rack's own turn and scale are
      // not in it.
      EXPECT_NEAR(p.world_pos.x, d.pos.x + p.local_pos.x, 1e-6);
      EXPECT_NEAR(p.world_pos.y, d.pos.y + p.local_pos.y, 1e-6);
      EXPECT_NEAR(p.world_pos.z, d.pos.z + p.local_pos.z, 1e-6);
    }
  }
}

TEST_F(RackGenerator, SecondRowOnTallRacksLiesBelowTheFace) {
  // Level 16 gives the panel 8 + 16 / 5 = 11 ports, so there is a second row. It lies at -0.0672 -
  // 0.16 = -0.2272, below the face's lower edge at -0.21.
  generate(16);  // ten devices, face height 0.42
  const auto& panel = m->devices[0];
  const PortData& last = m->ports[panel.port_ids.back()];
  EXPECT_NEAR(last.local_pos.y, -0.16 * 0.42 - 0.16, 1e-5);
  EXPECT_LT(last.local_pos.y, -panel.size.y / 2);
}

TEST_F(RackGenerator, StartingCablesKeepEveryInvariant) {
  for (std::int64_t level = 1; level <= 100; ++level) {
    SCOPED_TRACE(level);
    generate(level);
    const auto& faulty = m->devices[m->target_device_id];
    const auto& sw = m->devices[1];
    // The wish grows by one every six levels and is limited to 5 and to the faulty device's ports.
    // Level 19 asks for 5, but a faulty server with two ports gets 2.
    const std::int64_t targets = std::min<std::int64_t>(std::max<std::int64_t>(2 + (level - 1) / 6, 2),
                                                        std::min<std::int64_t>(5, faulty.port_ids.size()));
    // The decoys grow by one every four levels, from 2 up to 12 at level 41.
    const std::int64_t decoys = std::min<std::int64_t>(2 + (level - 1) / 4, 12);
    // Power cables are allowed from level 5, when this gives 1, and the allowance stops growing at
    // 5 from level 33.
    const std::int64_t power_max = level < 5 ? 0 : std::min<std::int64_t>(1 + (level - 1) / 8, 5);

    std::int64_t network = 0, power = 0;
    for (std::size_t i = 0; i < m->cables.size(); ++i) {
      const CableData& c = m->cables[i];
      ASSERT_EQ(c.id, std::int64_t(i));
      const PortData* a = m->_get_port(c.a_port_id);
      const PortData* b = m->_get_port(c.b_port_id);
      ASSERT_TRUE(a && b);
      EXPECT_NE(a, b);
      // Both directions of the link are checked: the cable names its ports here, and each
      // connected port has to name a cable that names it back in the loop further down.
      EXPECT_EQ(a->connected_cable_id, c.id);
      EXPECT_EQ(b->connected_cable_id, c.id);
      EXPECT_EQ(a->kind, c.kind);
      EXPECT_EQ(b->kind, c.kind);
      if (c.kind == "network") {
        // Network cables are made first; every one starts on the switch.
        EXPECT_EQ(power, 0);
        EXPECT_EQ(a->device_id, 1);
        if (network < targets) {
          // `network` counts the cables seen so far, so the first ones must take the faulty
          // device's ports in order. `targets` never exceeds the port count, so no port comes up
          // twice.
          EXPECT_EQ(c.b_port_id, faulty.port_ids[network % faulty.port_ids.size()]);
        } else {
          EXPECT_NE(b->device_id, m->target_device_id);
          // Decoys skip the panel as well as the switch, so the panel's ports stay free at the
          // start.
          EXPECT_GT(b->device_id, 1);
        }
        ++network;
      } else {
        ASSERT_EQ(c.kind, "power");
        EXPECT_EQ(c.color_value, engine::Color(1.0f, 0.78f, 0.16f, 1.0f));
        ++power;
      }
    }
    for (const PortData& p : m->ports) {
      if (p.connected_cable_id < 0) continue;
      const CableData* c = m->_get_cable(p.connected_cable_id);
      ASSERT_NE(c, nullptr);
      EXPECT_TRUE(c->a_port_id == p.id || c->b_port_id == p.id);
    }
    // Decoys stop once the switch is full.
    EXPECT_EQ(network, std::min<std::int64_t>(targets + decoys, sw.port_ids.size()));
    // Only an upper limit can be given, because two draws may hit the same port and then no cable
    // is made.
    EXPECT_LE(power, power_max);
    if (level < 7) {
      EXPECT_EQ(power, 0);  // no UPS or PDU before seven devices
    }
  }
}

TEST_F(RackGenerator, DrawsComeInTheFixedOrder) {
  // Levels 5 to 8: one faulty draw, three decoy draws over a shrinking
  // candidate list, and from seven devices two draws over the UPS's three
  // power ports for the one power cable.
  for (std::int64_t level : {5, 6, 7, 8}) {
    SCOPED_TRACE(level);
    generate(level);
    LevelRandom reference;
    reference.seed(static_cast<std::uint64_t>(level * 19391 + 7717));
    // These levels have six or seven devices, so the candidates are the same four and one range
    // fits all of them.
    const std::int64_t faulty = std::vector<std::int64_t>{2, 3, 4, 5}[reference.randi_range(0, 3)];
    ASSERT_EQ(m->target_device_id, faulty);
    // Devices 2 to 5 have 2 + 4 + 2 + 4 = 12 network ports, and those of the faulty one are not
    // open to decoys.
    const std::int64_t network_ports_on_good_devices = 12 - std::int64_t(m->devices[faulty].port_ids.size());
    // Each decoy uses up a port, so the next draw has one candidate fewer. With a faulty server
    // the upper bounds are 9, 8 and 7.
    for (std::int64_t k = 0; k < 3; ++k) reference.randi_range(0, network_ports_on_good_devices - 1 - k);
    if (level >= 7) {
      const auto& ups = m->devices[6];
      // Neither draw removes its port from the list, so both range over all three UPS ports and
      // can agree. In that case the cable is left out.
      const std::int64_t a = ups.port_ids[reference.randi_range(0, 2)];
      const std::int64_t b = ups.port_ids[reference.randi_range(0, 2)];
      const bool made = a != b;
      // Five network cables are two targets and three decoys, which at levels 7 and 8 requires a
      // faulty device with two ports. With four ports, 2 + (7 - 1) / 6 = 3 targets would be made.
      ASSERT_EQ(m->cables.size(), made ? 6u : 5u);
      if (made) {
        EXPECT_EQ(m->cables.back().a_port_id, a);
        EXPECT_EQ(m->cables.back().b_port_id, b);
      }
    } else {
      EXPECT_EQ(m->cables.size(), 5u);  // no power ports yet, so nothing is drawn for power
    }
    // An equal next number shows that the level used exactly the draws replayed here, no more and
    // no fewer.
    EXPECT_EQ(m->rng.next_u32(), reference.next_u32());
  }
}

TEST_F(RackGenerator, PowerCableOnOnePortIsNotMade) {
  // A hand-built rack whose only power port is on the UPS: both draws find it.
  auto add_device = [&](const char* kind, std::int64_t ports, const char* port_kind) {
    DeviceData d;
    // Ids are taken from the list sizes, as in a generated rack, so lookups by id find these
    // entries.
    d.id = std::int64_t(m->devices.size());
    d.kind = kind;
    for (std::int64_t k = 0; k < ports; ++k) {
      PortData p;
      p.id = std::int64_t(m->ports.size());
      p.device_id = d.id;
      p.kind = port_kind;
      d.port_ids.push_back(p.id);
      m->ports.push_back(p);
    }
    m->devices.push_back(d);
  };
  add_device("patch", 8, "network");
  add_device("switch", 8, "network");
  add_device("server", 2, "network");
  add_device("ups", 1, "power");
  m->target_device_id = 2;
  m->rng.seed(99);
  // Level 5 is the first that allows a power cable, and it allows exactly one: 1 + 4 / 8.
  m->_create_level_cables(5);

  // The panel takes no decoys and the UPS has no network port, so nothing is left for a decoy to
  // reach.
  ASSERT_EQ(m->cables.size(), 2u);  // the two target connections, no decoy target exists
  EXPECT_EQ(m->ports.back().connected_cable_id, -1);
  m->_create_cable(0, 1, "network");
  EXPECT_EQ(m->cables.back().id, 2);  // the refused power cable used up no id
  // The two power draws were made all the same, even over one candidate.
  LevelRandom reference;
  // The reference makes only the two power draws: the faulty device was set by hand, and looking
  // for a decoy without candidates uses no random number.
  reference.seed(99);
  reference.next_u32();
  reference.next_u32();
  EXPECT_EQ(m->rng.next_u32(), reference.next_u32());
}

TEST_F(RackGenerator, RefusedCablesLeaveNoTrace) {
  generate(1);
  const std::size_t before = m->cables.size();
  m->_create_cable(8, 16, "network");   // port 8 is taken
  m->_create_cable(12, 999, "network");  // no such port
  m->_create_cable(-1, 12, "network");
  m->_create_cable(12, 12, "network");  // a cable needs two different ports
  EXPECT_EQ(m->cables.size(), before);
  // Port 12 was a valid end in three of the refused calls and is still free, so both ends must be
  // checked before either port is marked.
  EXPECT_EQ(m->ports[12].connected_cable_id, -1);
}

TEST_F(RackGenerator, FreePortFinders) {
  generate(1);
  // The finder returns the first free port in the device's order, not a random one.
  EXPECT_EQ(m->_find_free_port_on_device(1, "network"), 12);  // 8 to 11 carry cables
  EXPECT_EQ(m->_find_free_port_on_device(1, "power"), -1);
  EXPECT_EQ(m->_find_free_port_on_device(4, "network"), -1);  // both faulty ports taken
  // A device index past the end of the list gives -1, like a device with nothing free.
  EXPECT_EQ(m->_find_free_port_on_device(7, "network"), -1);
  EXPECT_EQ(m->_find_random_free_port_by_kind("power"), -1);
  // Finding a port does not reserve it, so the same one may come back. Two decoys hold two of the
  // six ports, and the repeated draws must stay on the other four.
  for (int i = 0; i < 20; ++i) {
    const std::int64_t id = m->_find_random_free_non_faulty_port("network");
    ASSERT_GE(id, 16);
    ASSERT_LE(id, 21);
    EXPECT_EQ(m->ports[id].connected_cable_id, -1);
  }
}

TEST_F(RackGenerator, LookupsOutsideTheListsGiveNone) {
  generate(1);
  // The large id has only zeros in its lower 32 bits, so a lookup that shortened it would wrongly
  // return entry 0.
  for (std::int64_t id : {std::int64_t(-1), std::int64_t(-7), std::int64_t(1) << 40}) {
    EXPECT_EQ(m->_get_device(id), nullptr);
    EXPECT_EQ(m->_get_port(id), nullptr);
    EXPECT_EQ(m->_get_cable(id), nullptr);
  }
  // These ids equal the list sizes, 5 devices, 24 ports and 4 cables, so they are the first ones
  // past each end.
  EXPECT_EQ(m->_get_device(5), nullptr);
  EXPECT_EQ(m->_get_port(24), nullptr);
  EXPECT_EQ(m->_get_cable(4), nullptr);
  EXPECT_EQ(m->_get_device(4), &m->devices[4]);
  EXPECT_EQ(m->_get_port(23), &m->ports[23]);
  EXPECT_EQ(m->_get_cable(0), &m->cables[0]);
}

TEST_F(RackGenerator, SameLevelTwiceIsTheSameLevel) {
  for (std::int64_t level : {1, 37, 60}) {
    generate(level);
    const std::string first = level_text(*m);
    // Another level is built in between, so leftovers from it or a random sequence that was not
    // seeded again would change the second result.
    generate(level + 1);
    generate(level);
    EXPECT_EQ(level_text(*m), first) << "level " << level;
  }
}
