// Reference reader and writer for the saved-game stream, built on the .NET BinaryFormatter.
//   SaveInterop fixtures DIR   writes reference streams (NAME.bin) and their value listings (NAME.txt)
//   SaveInterop read FILE      reads a stream and prints its value listing
//   SaveInterop rewrite IN OUT reads a stream and writes it again with the reference writer
//   SaveInterop bench FILE     times the reference formatter's round trip of a stream
//   SaveInterop corpus DIR     writes streams of games as a .NET build of the game would hold them (NAME.bin)
//   SaveInterop serve          times on request: each line "FILE N" on standard input is answered with the
//                              reference's decode, encode and round trip of that stream, N calls each
// The listing names every value with its path, so two sides agree only when every value matches.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable] public enum SaveCardPositions { Deck, Hand, Discard, Persistant, Jail }
[Serializable] public enum AIDiff { Easy, Med, Hard }
[Serializable] public enum PlayerPhases { None, Main, Choices, Score, Buy, End }
[Serializable] public enum CardEffectEnum { Prestige, Coin, Ink, Remover, Double, Jail, Uncover, SacMoney, SacVic, Trash, Adventure, Mystery, Horror, Romance }

[Serializable] public class SaveGame {
    public string fileName; public SavePlayer[] players; public SaveDeck deck; public SaveGM saveGM;
    public SaveInternet internet; public string[] logs; public ReplayMaster.ReplaySave previousTurn;
    public SaveRules rules; public SaveLiterary literary;
}
[Serializable] public class SavePlayer {
    public AIDiff dif; public bool ai; public int ID; public string playerName; public int icon;
    public int aiPrestiegeNumb; public bool aiOneDeck; public PlayerPhases phase; public SaveCard[] cards;
    public SaveInk ink; public SaveStats stats; public ReplayMaster.MVPTurn bestTurn;
}
[Serializable] public class SaveCard { public string ID; public int ownerID; public SaveCardPositions pos; public bool sac; }
[Serializable] public class SaveDeck { public SaveCard[] cards; public string[] deckIDs; public string[] sweptIDs; }
[Serializable] public class SaveGM { public int rng; public int playerTurn; public bool victory; public bool gameOver; public int turnCount; public string[] hardcoreList; }
[Serializable] public class SaveInk { public int ink; public int remover; }
[Serializable] public class SaveStats { public int victory; public int money; public int adverts; }
[Serializable] public class SaveRules { public int victoryCount; public bool advertsDisabled; public bool literaryDisabled; public bool hardCore; public bool highScore; }
[Serializable] public class SaveLiterary { public int playerID; public int pos; }
[Serializable] public class SaveInternet { public bool useInternet; public string gameID; }

public class ReplayMaster {
    [Serializable] public class ReplaySave { public PreviousTurn[] turns; public WordLicked[] likes; }
    [Serializable] public class PreviousTurn {
        public int player; public int money; public int victory; public int ink; public int remover; public int inkSold;
        public bool sweeped; public bool advertBought; public List<string> cardsBaught;
        public List<ReplayCard> cardList; public List<ReplayCard> persistantCards;
    }
    [Serializable] public class MVPTurn { public int player; public int money; public int victory; public List<ReplayCard> cardList; public List<ReplayCard> persistantCards; }
    [Serializable] public class ReplayCard { public string id; public bool inked; public bool wild; public string wildLetter; public CardEffectEnum[] icons; public int ownerId; }
    [Serializable] public class WordLicked { public int likedPlayerID; public int likerPlayerID; }
}
public class LoginMaster { [Serializable] public class LoginJson { public string username; public string token; public int icon; public string email; public string objectID; } }
public class LobbyPlayerMaster { [Serializable] public class LobbyPlayer { public string playerName; public int icon; public bool ai; public AIDiff diff; } }
[Serializable] public class SaveLobby { public bool adverts; public bool literary; public int prestiege; public bool hardcore; public bool highscore; public int rounds; public LobbyPlayerMaster.LobbyPlayer[] slots; }
public class SoundMaster { [Serializable] public class SoundSave { public float effect; public float music; } }

// Resolves every type by its name alone, whatever library and version the stream names.
class ByNameBinder : SerializationBinder {
    public string writeLibrary;
    static string StripLibrary(string n) {
        int depth = 0;
        for (int i = 0; i < n.Length; i++) {
            if (n[i] == '[') depth++;
            else if (n[i] == ']') depth--;
            else if (n[i] == ',' && depth == 0) return n.Substring(0, i).Trim();
        }
        return n.Trim();
    }
    public static Type Resolve(string name) {
        name = StripLibrary(name);
        if (name.EndsWith("[]")) return Resolve(name.Substring(0, name.Length - 2)).MakeArrayType();
        int tick = name.IndexOf('`');
        if (tick >= 0) {
            string outer = name.Substring(0, name.IndexOf('['));
            string inner = name.Substring(outer.Length + 2, name.Length - outer.Length - 4);
            Type def = typeof(List<>).Assembly.GetType(outer, true);
            return def.MakeGenericType(Resolve(inner));
        }
        Type t = typeof(SaveGame).Assembly.GetType(name) ?? typeof(string).Assembly.GetType(name);
        if (t == null) throw new SerializationException("unknown type " + name);
        return t;
    }
    public override Type BindToType(string assemblyName, string typeName) { return Resolve(typeName); }
    public override void BindToName(Type t, out string assemblyName, out string typeName) {
        assemblyName = null; typeName = null;
        if (writeLibrary != null && t.Assembly == typeof(SaveGame).Assembly) { assemblyName = writeLibrary; typeName = t.FullName; }
    }
}

static class Program {
    static string F(float f) { return BitConverter.ToInt32(BitConverter.GetBytes(f), 0).ToString("x8"); }
    static string Q(string s) {
        if (s == null) return "null";
        var b = new StringBuilder("\"");
        foreach (char c in s) { if (c == '"' || c == '\\') b.Append('\\'); if (c < 0x20) b.Append("\\u" + ((int)c).ToString("x4")); else b.Append(c); }
        return b.Append('"').ToString();
    }
    // One line per value: path=value. Lists and arrays give their count and their elements.
    static void List(object o, string path, StringBuilder outp) {
        if (o == null) { outp.Append(path + "=null\n"); return; }
        Type t = o.GetType();
        if (t == typeof(string)) { outp.Append(path + "=" + Q((string)o) + "\n"); return; }
        if (t == typeof(int)) { outp.Append(path + "=" + ((int)o).ToString(CultureInfo.InvariantCulture) + "\n"); return; }
        if (t == typeof(bool)) { outp.Append(path + "=" + ((bool)o ? "true" : "false") + "\n"); return; }
        if (t == typeof(float)) { outp.Append(path + "=f" + F((float)o) + "\n"); return; }
        if (t.IsEnum) { outp.Append(path + "=" + Convert.ToInt32(o).ToString(CultureInfo.InvariantCulture) + "\n"); return; }
        if (o is IList) {
            var l = (IList)o; outp.Append(path + ".count=" + l.Count + "\n");
            for (int i = 0; i < l.Count; i++) List(l[i], path + "[" + i + "]", outp);
            return;
        }
        foreach (var f in t.GetFields(BindingFlags.Instance | BindingFlags.Public).OrderBy(f => f.MetadataToken))
            List(f.GetValue(o), path + "." + f.Name, outp);
    }
    static string Listing(object o) { var b = new StringBuilder(); List(o, o.GetType().FullName, b); return b.ToString(); }

    static ReplayMaster.ReplayCard Card(string id, bool inked, bool wild, string letter, CardEffectEnum[] icons, int owner) {
        var c = new ReplayMaster.ReplayCard(); c.id = id; c.inked = inked; c.wild = wild; c.wildLetter = letter; c.icons = icons; c.ownerId = owner; return c;
    }
    static SaveCard SCard(string id, int owner, SaveCardPositions pos) { var c = new SaveCard(); c.ID = id; c.ownerID = owner; c.pos = pos; return c; }

    // A late game: a human with a best turn sharing its word list with a recorded turn, a computer seat,
    // lists with spare capacity and changes behind them, shared strings, null members.
    static SaveGame Full() {
        string shared = "Adventure12";
        var g = new SaveGame();
        var human = new SavePlayer(); human.ID = 0; human.playerName = "Zoë \"Q\""; human.icon = 9; human.phase = PlayerPhases.Buy;
        human.cards = new SaveCard[] { SCard("Horror3", 0, SaveCardPositions.Jail), SCard("B0", 0, SaveCardPositions.Deck), SCard(shared, 0, SaveCardPositions.Discard),
            SCard("C1", 0, SaveCardPositions.Hand), SCard("Mystery7", 0, SaveCardPositions.Persistant) };
        human.ink = new SaveInk(); human.ink.ink = 2; human.ink.remover = 1;
        human.stats = new SaveStats(); human.stats.victory = 41; human.stats.money = 3; human.stats.adverts = 2;
        var ai = new SavePlayer(); ai.dif = AIDiff.Hard; ai.ai = true; ai.ID = 1; ai.playerName = "AI 2"; ai.icon = 10; ai.aiPrestiegeNumb = -7; ai.aiOneDeck = true;
        ai.phase = PlayerPhases.None; ai.cards = new SaveCard[] { SCard(shared, 1, SaveCardPositions.Deck) };
        ai.ink = new SaveInk(); ai.stats = new SaveStats(); ai.stats.victory = int.MaxValue; ai.stats.money = int.MinValue;
        g.players = new SavePlayer[] { human, ai };

        var word = new List<ReplayMaster.ReplayCard>(16);
        word.Add(Card("B0", false, false, null, new CardEffectEnum[] { CardEffectEnum.Double, CardEffectEnum.Uncover }, 0));
        word.Add(Card(shared, true, true, "e", null, 0));
        word.Add(Card("X", false, false, null, new CardEffectEnum[0], 0));
        word.Add(Card("gone", false, false, null, null, 0)); word.RemoveAt(3);
        var turn = new ReplayMaster.PreviousTurn(); turn.player = 0; turn.money = 7; turn.victory = 5; turn.ink = 1; turn.remover = 0; turn.inkSold = 2;
        turn.sweeped = true; turn.advertBought = false; turn.cardsBaught = new List<string>(); turn.cardsBaught.Add(shared); turn.cardsBaught.Add("Romance1");
        turn.cardList = word; turn.persistantCards = new List<ReplayMaster.ReplayCard>(); turn.persistantCards.Add(Card("Mystery7", false, false, null, null, 0));
        var turn2 = new ReplayMaster.PreviousTurn(); turn2.player = 1; turn2.cardsBaught = new List<string>(); turn2.cardList = new List<ReplayMaster.ReplayCard>();
        turn2.persistantCards = new List<ReplayMaster.ReplayCard>();
        var mvp = new ReplayMaster.MVPTurn(); mvp.player = 0; mvp.money = 7; mvp.victory = 5; mvp.cardList = word; mvp.persistantCards = new List<ReplayMaster.ReplayCard>();
        human.bestTurn = mvp;
        g.previousTurn = new ReplayMaster.ReplaySave(); g.previousTurn.turns = new ReplayMaster.PreviousTurn[] { turn, turn2 };
        var like = new ReplayMaster.WordLicked(); like.likedPlayerID = 0; like.likerPlayerID = 1; g.previousTurn.likes = new ReplayMaster.WordLicked[] { like };

        g.deck = new SaveDeck(); g.deck.cards = new SaveCard[] { SCard("Coin2", 0, SaveCardPositions.Hand), SCard(shared, 1, SaveCardPositions.Hand) };
        g.deck.deckIDs = new string[] { "A1", shared, "", "A1" }; g.deck.sweptIDs = null;
        g.saveGM = new SaveGM(); g.saveGM.rng = -123456; g.saveGM.playerTurn = 1; g.saveGM.victory = true; g.saveGM.turnCount = 9; g.saveGM.hardcoreList = new string[] { "word", "cat" };
        g.internet = new SaveInternet(); g.internet.useInternet = true; g.internet.gameID = "x7Yz09";
        g.logs = new string[] { "Zoë played CAT", "line\nbreak", "" };
        g.rules = new SaveRules(); g.rules.victoryCount = int.MaxValue; g.rules.literaryDisabled = true; g.rules.highScore = true;
        g.literary = new SaveLiterary(); g.literary.playerID = 1; g.literary.pos = 3;
        return g;
    }
    // Null strings in every string array and list the records have.
    static SaveGame Nulls() {
        var g = Full();
        g.logs = new string[] { null, "after a null", null, null };
        g.saveGM.hardcoreList = new string[] { "word", null };
        g.deck.deckIDs = new string[] { null, "A1", null };
        g.deck.sweptIDs = new string[] { null };
        g.previousTurn.turns[0].cardsBaught.Insert(0, null); g.previousTurn.turns[0].cardsBaught.Add(null);
        g.players[0].cards[1].ID = null;
        return g;
    }
    static SaveLobby Lobby() {
        var s = new SaveLobby(); s.adverts = true; s.prestiege = int.MaxValue; s.highscore = true; s.rounds = 12;
        var a = new LobbyPlayerMaster.LobbyPlayer(); a.playerName = "Player 1"; a.icon = 9;
        var b = new LobbyPlayerMaster.LobbyPlayer(); b.playerName = "AI 4"; b.icon = 12; b.ai = true; b.diff = AIDiff.Med;
        s.slots = new LobbyPlayerMaster.LobbyPlayer[] { a, null, null, b, null };
        return s;
    }
    static SoundMaster.SoundSave Sound() { var s = new SoundMaster.SoundSave(); s.effect = 0.3f; s.music = 1e-7f; return s; }
    static LoginMaster.LoginJson Login() {
        var l = new LoginMaster.LoginJson(); l.username = "Zoë"; l.token = "r:0f9e"; l.icon = 4; l.email = "zoe@example.org"; l.objectID = null; return l;
    }


    // Games as a .NET build of the game would hold them: every card identifier is the catalogue's own
    // string object, literal log lines are interned, and a best turn played this round is the very list
    // the round's replay recorded. The formatter writes each shared object once and refers to it after.
    static SaveGame Played(int seed) {
        var rnd = new Random(seed);
        var catalogue = new List<string>();
        foreach (var t in new[] { "B", "C", "Coin" }) for (int i = 0; i < 10; i++) catalogue.Add(t + i.ToString(CultureInfo.InvariantCulture));
        foreach (var t in new[] { "Adventure", "Mystery", "Horror", "Romance" }) for (int i = 0; i < 16; i++) catalogue.Add(t + i.ToString(CultureInfo.InvariantCulture));
        Func<string> bought = () => catalogue[30 + rnd.Next(64)];
        int seats = 2 + seed % 4, round = seed * 7 % 15;
        var g = new SaveGame();
        g.players = new SavePlayer[seats];
        g.previousTurn = new ReplayMaster.ReplaySave();
        g.previousTurn.turns = new ReplayMaster.PreviousTurn[round == 0 ? 0 : seats];
        g.previousTurn.likes = new ReplayMaster.WordLicked[rnd.Next(3)];
        for (int k = 0; k < g.previousTurn.likes.Length; k++) {
            g.previousTurn.likes[k] = new ReplayMaster.WordLicked(); g.previousTurn.likes[k].likedPlayerID = rnd.Next(seats); g.previousTurn.likes[k].likerPlayerID = rnd.Next(seats);
        }
        Func<int, List<ReplayMaster.ReplayCard>> word = owner => {
            var l = new List<ReplayMaster.ReplayCard>();
            int n = 3 + rnd.Next(6);
            for (int c = 0; c < n; c++) {
                bool wild = rnd.Next(6) == 0;
                CardEffectEnum[] icons = rnd.Next(3) == 0 ? null : new CardEffectEnum[rnd.Next(3)];
                if (icons != null) for (int i = 0; i < icons.Length; i++) icons[i] = (CardEffectEnum)rnd.Next(14);
                l.Add(Card(rnd.Next(3) == 0 ? catalogue[rnd.Next(10)] : bought(), rnd.Next(4) == 0, wild, wild ? ((char)('a' + rnd.Next(26))).ToString() : null, icons, owner));
            }
            return l;
        };
        for (int s = 0; s < seats; s++) {
            var p = new SavePlayer(); g.players[s] = p;
            p.ID = s; p.ai = s > 0 && rnd.Next(3) > 0; p.icon = 9 + rnd.Next(20);
            p.playerName = (p.ai ? "AI " : "Player ") + (s + 1).ToString(CultureInfo.InvariantCulture);
            if (p.ai) { p.dif = (AIDiff)rnd.Next(3); p.aiPrestiegeNumb = 30 + rnd.Next(40); p.aiOneDeck = rnd.Next(2) == 0; }
            p.phase = s == 0 ? PlayerPhases.End : PlayerPhases.None;
            var cards = new List<SaveCard>();
            for (int c = 0; c < 10; c++) cards.Add(SCard(catalogue[c < 7 ? 0 : 10], s, SaveCardPositions.Deck));
            for (int c = 0; c < round * 2; c++) cards.Add(SCard(bought(), s, SaveCardPositions.Deck));
            for (int c = 0; c < cards.Count; c++) {
                int r = rnd.Next(10);
                cards[c].pos = r < 5 ? SaveCardPositions.Deck : r < 8 ? SaveCardPositions.Discard : r < 9 ? SaveCardPositions.Hand : SaveCardPositions.Persistant;
            }
            if (round > 3 && rnd.Next(3) == 0) cards.Insert(0, SCard(bought(), s, SaveCardPositions.Jail));
            p.cards = cards.ToArray();
            p.ink = new SaveInk(); p.ink.ink = rnd.Next(4); p.ink.remover = rnd.Next(3);
            p.stats = new SaveStats(); p.stats.victory = round * 4 + rnd.Next(10); p.stats.money = rnd.Next(9); p.stats.adverts = rnd.Next(3);
            if (round > 0) {
                var t = new ReplayMaster.PreviousTurn(); g.previousTurn.turns[s] = t;
                t.player = s; t.money = rnd.Next(12); t.victory = rnd.Next(15); t.ink = rnd.Next(2); t.inkSold = rnd.Next(2);
                t.sweeped = rnd.Next(5) == 0; t.advertBought = rnd.Next(5) == 0;
                t.cardsBaught = new List<string>(); for (int b = rnd.Next(3); b > 0; b--) t.cardsBaught.Add(bought());
                t.cardList = word(s);
                t.persistantCards = new List<ReplayMaster.ReplayCard>();
                if (rnd.Next(3) == 0) t.persistantCards.Add(Card(bought(), false, false, null, null, s));
                if (!p.ai) {
                    var best = new ReplayMaster.MVPTurn(); p.bestTurn = best;
                    best.player = s; best.money = t.money; best.victory = t.victory;
                    best.cardList = rnd.Next(2) == 0 ? t.cardList : word(s);
                    best.persistantCards = rnd.Next(2) == 0 ? t.persistantCards : new List<ReplayMaster.ReplayCard>();
                }
            }
        }
        g.deck = new SaveDeck();
        g.deck.cards = new SaveCard[7];
        for (int c = 0; c < 7; c++) g.deck.cards[c] = SCard(bought(), 0, SaveCardPositions.Hand);
        g.deck.deckIDs = new string[Math.Max(0, 90 - round * seats)];
        for (int c = 0; c < g.deck.deckIDs.Length; c++) g.deck.deckIDs[c] = bought();
        g.deck.sweptIDs = rnd.Next(3) == 0 ? new string[] { bought(), bought() } : new string[0];
        g.saveGM = new SaveGM(); g.saveGM.rng = rnd.Next(); g.saveGM.playerTurn = rnd.Next(seats); g.saveGM.turnCount = round;
        bool hardcore = seed % 3 == 0;
        if (hardcore) {
            g.saveGM.hardcoreList = new string[round * seats];
            for (int w = 0; w < g.saveGM.hardcoreList.Length; w++) g.saveGM.hardcoreList[w] = "word" + w.ToString(CultureInfo.InvariantCulture);
        }
        g.internet = new SaveInternet(); g.internet.useInternet = seed % 2 == 0; g.internet.gameID = g.internet.useInternet ? "g" + seed.ToString("x6") : null;
        var logs = new List<string>();
        for (int r = 0; r < round; r++) {
            logs.Add("Round " + (r + 1).ToString(CultureInfo.InvariantCulture));
            for (int s = 0; s < seats; s++) {
                logs.Add(g.players[s].playerName + " played WORD" + rnd.Next(100).ToString(CultureInfo.InvariantCulture) + " for " + rnd.Next(20).ToString(CultureInfo.InvariantCulture) + " prestige");
                if (rnd.Next(4) == 0) logs.Add("The offer row was swept");
            }
        }
        g.logs = logs.ToArray();
        g.rules = new SaveRules(); g.rules.victoryCount = 60; g.rules.hardCore = hardcore; g.rules.highScore = seed % 5 == 0;
        g.literary = new SaveLiterary(); g.literary.playerID = rnd.Next(seats); g.literary.pos = rnd.Next(6);
        return g;
    }
    static void WriteStream(string path, object o, string library = null) {
        var f = new BinaryFormatter(); var binder = new ByNameBinder(); binder.writeLibrary = library; f.Binder = binder;
        using (var s = File.Create(path)) f.Serialize(s, o);
    }
    // Decode, encode and round trip of one stream, microseconds per call over `n` calls each.
    static string Time(byte[] bytes, int n) {
        var f = new BinaryFormatter(); f.Binder = new ByNameBinder();
        object o = null;
        for (int i = 0; i < Math.Max(1, n / 4); i++) f.Serialize(new MemoryStream(), o = f.Deserialize(new MemoryStream(bytes)));
        var w = System.Diagnostics.Stopwatch.StartNew();
        for (int i = 0; i < n; i++) o = f.Deserialize(new MemoryStream(bytes));
        double decode = w.Elapsed.TotalMilliseconds * 1000 / n;
        w.Restart();
        for (int i = 0; i < n; i++) f.Serialize(new MemoryStream(), o);
        double encode = w.Elapsed.TotalMilliseconds * 1000 / n;
        w.Restart();
        for (int i = 0; i < n; i++) f.Serialize(new MemoryStream(), f.Deserialize(new MemoryStream(bytes)));
        double both = w.Elapsed.TotalMilliseconds * 1000 / n;
        return string.Format(CultureInfo.InvariantCulture, "decode {0:F2} encode {1:F2} roundtrip {2:F2}", decode, encode, both);
    }

    static void Write(string dir, string name, object o, string library) {
        var f = new BinaryFormatter(); var binder = new ByNameBinder(); binder.writeLibrary = library; f.Binder = binder;
        using (var s = File.Create(Path.Combine(dir, name + ".bin"))) f.Serialize(s, o);
        File.WriteAllText(Path.Combine(dir, name + ".txt"), Listing(o));
    }
    static int Main(string[] args) {
        try {
            if (args.Length == 2 && args[0] == "fixtures") {
                Write(args[1], "full", Full(), null);
                Write(args[1], "renamed", Full(), "OtherBuild, Version=2.3.4.5, Culture=neutral, PublicKeyToken=null");
                Write(args[1], "nulls", Nulls(), null);
                Write(args[1], "lobby", Lobby(), null);
                Write(args[1], "sound", Sound(), null);
                Write(args[1], "login", Login(), null);
                return 0;
            }
            if (args.Length == 2 && args[0] == "corpus") {
                for (int seed = 1; seed <= 18; seed++) WriteStream(Path.Combine(args[1], "played" + seed.ToString("00", CultureInfo.InvariantCulture) + ".bin"), Played(seed));
                WriteStream(Path.Combine(args[1], "full.bin"), Full());
                WriteStream(Path.Combine(args[1], "renamed.bin"), Full(), "OtherBuild, Version=2.3.4.5, Culture=neutral, PublicKeyToken=null");
                WriteStream(Path.Combine(args[1], "nulls.bin"), Nulls());
                return 0;
            }
            if (args.Length == 1 && args[0] == "serve") {
                var stdout = new StreamWriter(Console.OpenStandardOutput()); stdout.AutoFlush = true;
                string line;
                while ((line = Console.ReadLine()) != null) {
                    int cut = line.LastIndexOf(' ');
                    try {
                        stdout.WriteLine(Time(File.ReadAllBytes(line.Substring(0, cut)), int.Parse(line.Substring(cut + 1), CultureInfo.InvariantCulture)));
                    } catch (Exception e) {
                        stdout.WriteLine("error " + e.Message.Replace('\n', ' '));
                    }
                }
                return 0;
            }
            if (args.Length == 2 && args[0] == "read") {
                var f = new BinaryFormatter(); f.Binder = new ByNameBinder();
                object o;
                using (var s = File.OpenRead(args[1])) o = f.Deserialize(s);
                var stdout = new StreamWriter(Console.OpenStandardOutput(), new UTF8Encoding(false));
                stdout.Write(Listing(o)); stdout.Flush();
                return 0;
            }
            if (args.Length == 3 && args[0] == "rewrite") {
                var f = new BinaryFormatter(); f.Binder = new ByNameBinder();
                object o;
                using (var s = File.OpenRead(args[1])) o = f.Deserialize(s);
                using (var s = File.Create(args[2])) f.Serialize(s, o);
                return 0;
            }
            if (args.Length == 2 && args[0] == "bench") {
                var f = new BinaryFormatter(); f.Binder = new ByNameBinder();
                byte[] bytes = File.ReadAllBytes(args[1]);
                int rounds = 300;
                var watch = new System.Diagnostics.Stopwatch();
                for (int i = 0; i < rounds * 2; i++) {
                    if (i == rounds) watch.Start();  // the first half warms up
                    object o = f.Deserialize(new MemoryStream(bytes));
                    f.Serialize(new MemoryStream(), o);
                }
                Console.WriteLine("reference round trip " + (watch.Elapsed.TotalMilliseconds * 1000 / rounds).ToString("F0", CultureInfo.InvariantCulture) + " us for " + bytes.Length + " bytes");
                return 0;
            }
            Console.Error.WriteLine("usage: SaveInterop fixtures DIR | corpus DIR | serve | read FILE | rewrite IN OUT | bench FILE");
            return 2;
        } catch (Exception e) {
            Console.Error.WriteLine(e.ToString());
            return 1;
        }
    }
}
