// The sheet templates against the marks their fillers draw: each option word, printed by the template
// or by a line item's rewrite, lies inside its mark and its neighbours outside; each template item is
// written by its filler and lies in its cell; the values of a full case stay clear of the printed words.
#include "print_cases/sheet_fixture.h"
#include "support_print/layout_guard.h"

namespace {

using namespace sheet_test;

// An option word and the mark drawn around it (w 0: the small square), with the line rewrite in force.
struct MarkRow {
    // The word as its UTF-8 bytes. It is compared with runs of glyphs read from the PDF, so it has
    // to be spelled exactly as the form prints it, full-width digits included, as in １住専.
    const char* word;
    // x is the centre of the mark and w the width before the side margins, while y lies a little
    // above the middle of a wide mark. The box checked runs from x - w/2 - 100 to x + w/2 + 100
    // and from y - 200 to y + 250. With w 0 it is a square of 200 to each side of (x, y).
    long x, y, w;
    // The template label whose text is replaced before the page is printed. Null means that the
    // word is looked for in the form's own text.
    const char* item = nullptr;
    // The whole line as rewritten, not just the new word, because the words before it must keep
    // their places too. Padding inside the bracket keeps a line's length the same for each choice:
    // in the first AS-1-1 line 準優良 has five full-width spaces after it, 農家 six and 別荘その他 three,
    // eight characters each time.
    const char* text = nullptr;
};

// Label names belong to a template, not to a meaning: in the AS-1-1 rows Label16 is the 住宅地 line,
// in the AF-1-1 rows it is the 工業地 line. A row copied from one table to the other needs its label
// checked.
const char* const kL16 = "Label16";
const char* const kL17 = "Label17";
const char* const kL18 = "Label18";

// Rows without a label test the printed form and rows with one test a replacement at the same spot
// or near it: 準都計 is expected at 21200, just where 都計外 stands on the bare form. A word may occur
// more than once, as 普通 does at (7705, 5000) and (9050, 17710), or 無 at 13500 and 13900; the
// position in the row then decides which one is read back.
const std::vector<MarkRow> kAS11Marks = {
    {"優良", 5800, 4500, 600}, {"標準", 6605, 4500, 600}, {"混在", 7500, 4500, 600}, {"農家集落", 8580, 4500, 1100},
    {"準優良", 9800, 4500, 800, kL16, "住宅地（優良、標準、混在、農家集落、準優良　　　　　）"},
    {"農家", 9700, 4500, 600, kL16, "住宅地（優良、標準、混在、農家集落、農家　　　　　　）"},
    {"その他", 9800, 4500, 800, kL16, "住宅地（優良、標準、混在、農家集落、その他　　　　　）"},
    {"高級", 9700, 4500, 600, kL16, "住宅地（優良、標準、混在、農家集落、高級　　　　　　）"},
    {"共同", 9700, 4500, 600, kL16, "住宅地（優良、標準、混在、農家集落、共同　　　　　　）"},
    {"戸建", 9700, 4500, 600, kL16, "住宅地（優良、標準、混在、農家集落、戸建　　　　　　）"},
    {"別荘その他", 10100, 4500, 1400, kL16, "住宅地（優良、標準、混在、農家集落、別荘その他　　　）"},
    {"高度", 5800, 5000, 600}, {"準高度", 6780, 5000, 800}, {"普通", 7705, 5000, 600}, {"近隣", 8600, 5000, 600},
    {"路線", 9400, 5000, 600},
    {"一般高度", 10500, 5000, 1100, kL17, "商業地（高度、準高度、普通、近隣、路線、一般高度　　）"},
    {"業務高度", 10500, 5000, 1100, kL17, "商業地（高度、準高度、普通、近隣、路線、業務高度　　）"},
    {"複合高度", 10500, 5000, 1100, kL17, "商業地（高度、準高度、普通、近隣、路線、複合高度　　）"},
    {"オフィス街", 10655, 5000, 1400, kL17, "商業地（高度、準高度、普通、近隣、路線、オフィス街　）"},
    {"大工場", 5955, 5500, 800}, {"中小工場", 7200, 5500, 1100},
    {"工業", 6900, 5500, 600, kL18, "工業地（大工業、工業　　）混在（　　　　　　　　　　）"},
    {"工場", 6900, 5500, 600, kL18, "工業地（大工場、工場　　）混在（　　　　　　　　　　）"},
    {"大工業", 5955, 5500, 800, kL18, "工業地（大工業、中工業　）混在（　　　　　　　　　　）"},
    {"中工業", 7000, 5500, 800, kL18, "工業地（大工業、中工業　）混在（　　　　　　　　　　）"},
    {"小工業", 7000, 5500, 800, kL18, "工業地（大工業、小工業　）混在（　　　　　　　　　　）"},
    {"家内", 6900, 5500, 600, kL18, "工業地（大工場、家内　　）混在（　　　　　　　　　　）"},
    {"流通業務", 7200, 5500, 1100, kL18, "工業地（大工場、流通業務）混在（　　　　　　　　　　）"},
    {"借地権単独", 6000, 11800, 1400}, {"複合不動産", 8000, 11800, 1400}, {"底地", 9600, 11800, 600},
    {"新規", 4700, 12500, 600}, {"移転", 5800, 12500, 600},
    {"買進み", 5400, 13200, 800}, {"売急ぎ", 6900, 13200, 800}, {"事情なし", 4800, 13600, 1100},
    {"高い", 9850, 13200, 500}, {"低い", 10650, 13200, 500},
    {"有", 7750, 16200, 0}, {"無", 9650, 16200, 0},
    {"国", 6650, 16700, 0}, {"県", 7750, 16700, 0}, {"市", 8850, 16700, 0}, {"私", 9950, 16700, 0}, {"他", 11100, 16700, 0},
    {"都", 7750, 16700, 0, "Label59", "国　・　都　・　市　・　私　・　他"},
    {"道", 7750, 16700, 0, "Label59", "国　・　道　・　市　・　私　・　他"},
    {"府", 7750, 16700, 0, "Label59", "国　・　府　・　市　・　私　・　他"},
    {"区", 7750, 16700, 0, "Label59", "国　・　区　・　市　・　私　・　他"},
    {"町", 8850, 16700, 0, "Label59", "国　・　県　・　町　・　私　・　他"},
    {"村", 8850, 16700, 0, "Label59", "国　・　県　・　村　・　私　・　他"},
    {"良", 7200, 17710, 0}, {"普通", 9050, 17710, 600}, {"劣", 10850, 17710, 0},
    {"上水道", 17000, 7200, 1200}, {"下水道", 18900, 7200, 1200}, {"都市ガス", 20900, 7200, 1600},
    {"有", 16550, 7600, 0}, {"無", 21750, 7600, 0},
    {"市街化", 16950, 10700, 1100}, {"調整", 18300, 10700, 700}, {"非線引", 19775, 10700, 1200}, {"都計外", 21200, 10700, 1100},
    {"準都計", 21200, 10700, 1100, "Label102", "市街化・調整・非線引・準都計"},
    {"１住専", 16900, 11100, 900}, {"２住専", 18200, 11100, 900}, {"住居", 19400, 11100, 600}, {"近商", 20400, 11100, 600},
    {"商業", 21400, 11100, 600}, {"準工業", 16900, 11500, 1000}, {"工業", 18300, 11500, 700}, {"工専", 19500, 11500, 700},
    {"田園住", 20700, 11500, 1000, "lblYotoDenen", "田園住"},
    {"１低専", 16900, 11900, 1000}, {"２低専", 18300, 11900, 1000}, {"１中専", 19800, 11900, 1000}, {"２中専", 21200, 11900, 1000},
    {"１住居", 16900, 12300, 1000}, {"２住居", 18300, 12300, 1000}, {"準住居", 19800, 12300, 1000}, {"指定無", 21200, 12300, 1000},
    {"防火", 17600, 13500, 800}, {"準防火", 19400, 13500, 1400}, {"無", 20950, 13500, 0}, {"無", 20950, 13900, 0},
    {"駐車場整備", 17500, 14300, 1600}, {"中高層階住宅専用", 19900, 14300, 2600},
    {"整形地", 17900, 17000, 1600}, {"三角地", 20200, 17000, 1500},
    {"袋地等", 20200, 17000, 1500, "Label121", "整形地・袋地等"},
    {"やや", 17800, 17400, 700}, {"相当", 18900, 17400, 700}, {"不整形地", 20400, 17400, 1500},
    {"中間", 17010, 17800, 800}, {"角地", 18100, 17800, 800},
    {"準角地", 18180, 17800, 1000, "Label123", "中間・準角地・（　）方路地"},
    {"無道路地", 20400, 17800, 1800, "Label123", "中間・角地・無道路地"},
};

// The large factory card has a single kind line, so all its kind rewrites go through Label16. The
// fixed words are listed first and the replaced ones after them, each with the full line in which
// it appears. For 大工業 that is the line that also holds 中工業, since the bare form prints 大工場 there.
const std::vector<MarkRow> kAF11Marks = {
    {"大工場", 5910, 4000, 800}, {"中小工場", 7160, 4000, 1100},
    {"工業", 6900, 4000, 600, kL16, "工業地（大工業、工業　　）混在（　　　　　　　　　　）"},
    {"工場", 6900, 4000, 600, kL16, "工業地（大工場、工場　　）混在（　　　　　　　　　　）"},
    {"大工業", 5910, 4000, 800, kL16, "工業地（大工業、中工業　）混在（　　　　　　　　　　）"},
    {"中工業", 7000, 4000, 800, kL16, "工業地（大工業、中工業　）混在（　　　　　　　　　　）"},
    {"小工業", 7000, 4000, 800, kL16, "工業地（大工業、小工業　）混在（　　　　　　　　　　）"},
    {"家内", 6900, 4000, 600, kL16, "工業地（大工場、家内　　）混在（　　　　　　　　　　）"},
    {"流通業務", 6905, 4000, 1100, kL16, "工業地（大工場、流通業務）混在（　　　　　　　　　　）"},
    {"借地権単独", 5800, 11000, 1700}, {"複合不動産", 7900, 11000, 1400}, {"底地", 9500, 11000, 600},
    {"新規", 4600, 11700, 600}, {"移転", 5700, 11700, 600},
    {"買進み", 5300, 12400, 800}, {"売急ぎ", 6800, 12400, 800}, {"事情なし", 4800, 12800, 1100},
    {"高い", 9750, 12400, 500}, {"低い", 10550, 12400, 500}, {"有", 7650, 14900, 0}, {"無", 9550, 14900, 0},
    {"国", 6550, 15600, 0}, {"県", 7650, 15600, 0}, {"市", 8750, 15600, 0}, {"私", 9850, 15600, 0}, {"他", 11000, 15600, 0},
    {"都", 7650, 15600, 0, "Label56", "国　・　都　・　市　・　私　・　他"},
    {"道", 7650, 15600, 0, "Label56", "国　・　道　・　市　・　私　・　他"},
    {"府", 7650, 15600, 0, "Label56", "国　・　府　・　市　・　私　・　他"},
    {"区", 7650, 15600, 0, "Label56", "国　・　区　・　市　・　私　・　他"},
    {"町", 8750, 15600, 0, "Label56", "国　・　県　・　町　・　私　・　他"},
    {"村", 8750, 15600, 0, "Label56", "国　・　県　・　村　・　私　・　他"},
    {"良", 6550, 16600, 0}, {"普通", 8700, 16600, 1200}, {"劣", 10950, 16600, 0},
    {"有", 16550, 8400, 0}, {"無", 21650, 8400, 0},
    {"市街化", 16900, 12000, 1100}, {"調整", 18300, 12000, 700}, {"非線引", 19760, 12000, 1200}, {"都計外", 21200, 12000, 1100},
    {"準都計", 21200, 12000, 1100, "Label89", "市街化・調整・非線引・準都計"},
    {"１住専", 16900, 12400, 900}, {"２住専", 18200, 12400, 900}, {"住居", 19400, 12400, 600}, {"近商", 20400, 12400, 600},
    {"商業", 21400, 12400, 600}, {"準工業", 16900, 12800, 1000}, {"工業", 18300, 12800, 700}, {"工専", 19500, 12800, 700},
    {"田園住", 20700, 12800, 1000, "lblYotoDenen", "田園住"},
    {"１低専", 16900, 13200, 1000}, {"２低専", 18300, 13200, 1000}, {"１中専", 19800, 13200, 1000}, {"２中専", 21200, 13200, 1000},
    {"１住居", 16900, 13600, 1000}, {"２住居", 18300, 13600, 1000}, {"準住居", 19800, 13600, 1000}, {"指定無", 21200, 13600, 1000},
    {"防火", 17600, 14800, 800}, {"準防火", 19400, 14800, 1400}, {"無", 20950, 14800, 0},
    {"整形地", 17900, 17300, 1600}, {"三角地", 20200, 17300, 1500},
    {"袋地等", 20200, 17300, 1500, "Label105", "整形地・袋地等"},
    {"やや", 17800, 17700, 700}, {"相当", 18900, 17700, 700}, {"不整形地", 20400, 17700, 1500},
    {"中間", 17010, 18100, 800}, {"角地", 18100, 18100, 800},
    {"準角地", 18180, 18100, 1000, "Label107", "中間・準角地・（　）方路地"},
    {"無道路地", 20400, 18100, 1800, "Label107", "中間・角地・無道路地"},
};

// The golf-course sheets: the rewrites are AG-1-1's; AG-1-2 prints its words as they stand.
const std::vector<MarkRow> kAG11Marks = {
    {"優良", 5820, 4200, 600}, {"標準", 6700, 4200, 600}, {"混在", 7560, 4200, 600}, {"農家集落", 8700, 4200, 1200},
    {"準優良", 10100, 4200, 800, "Label94", "（優良、標準、混在、農家集落、準優良　　　　）"},
    {"農家", 10000, 4200, 600, "Label94", "（優良、標準、混在、農家集落、農家　　　　　）"},
    {"その他", 10100, 4200, 800, "Label94", "（優良、標準、混在、農家集落、その他　　　　）"},
    {"高級", 10000, 4200, 600, "Label94", "（優良、標準、混在、農家集落、高級　　　　　）"},
    {"別荘その他", 10400, 4200, 1400, "Label94", "（優良、標準、混在、農家集落、別荘その他　　）"},
    {"高度", 5800, 4700, 600}, {"準高度", 6770, 4700, 800}, {"普通", 7760, 4700, 600}, {"近隣", 8570, 4700, 600},
    {"路線", 9380, 4700, 600},
    {"一般高度", 10600, 4700, 1100, "Label95", "（高度、準高度、普通、近隣、路線、一般高度　　）"},
    {"オフィス街", 10800, 4700, 1400, "Label95", "（高度、準高度、普通、近隣、路線、オフィス街　）"},
    {"大工場", 5905, 5200, 800}, {"中小工場", 7105, 5200, 1100},
    {"工業", 6900, 5200, 600, "Label11", "（大工業、工業　　）混在（　　　　　　　　　　）"},
    {"大工業", 5905, 5200, 800, "Label11", "（大工業、中工業　）混在（　　　　　　　　　　）"},
    {"中工業", 7000, 5200, 800, "Label11", "（大工業、中工業　）混在（　　　　　　　　　　）"},
    {"小工業", 7000, 5200, 800, "Label11", "（大工業、小工業　）混在（　　　　　　　　　　）"},
    {"家内", 6900, 5200, 600, "Label11", "（大工場、家内　　）混在（　　　　　　　　　　）"},
    {"流通業務", 7150, 5200, 1100, "Label11", "（大工場、流通業務）混在（　　　　　　　　　　）"},
    {"買進み", 5300, 11800, 800}, {"売急ぎ", 6800, 11800, 800}, {"事情なし", 4700, 12200, 1100},
    {"高い", 9750, 11800, 500}, {"低い", 10550, 11800, 500}, {"有", 7750, 14000, 0}, {"無", 9600, 14000, 0},
    {"国", 6650, 14700, 0}, {"県", 7750, 14700, 0}, {"市", 8850, 14700, 0}, {"私", 9950, 14700, 0}, {"他", 11100, 14700, 0},
    {"都", 7750, 14700, 0, "Label42", "国　・　都　・　市　・　私　・　他"},
    {"町", 8850, 14700, 0, "Label42", "国　・　県　・　町　・　私　・　他"},
    {"良", 6650, 15900, 0}, {"普通", 8900, 15900, 1200}, {"劣", 11050, 15900, 0},
    {"上水道", 17000, 7100, 1200}, {"下水道", 18900, 7100, 1200}, {"都市ガス", 21000, 7100, 1300},
    {"市街化", 16850, 10700, 1100}, {"調整", 18200, 10700, 700}, {"非線引", 19675, 10700, 1200}, {"都計外", 21100, 10700, 1100},
    {"準都計", 21100, 10700, 1100, "Label66", "市街化・調整・非線引・準都計"},
    {"１住専", 16900, 11100, 900}, {"２住専", 18200, 11100, 900}, {"住居", 19400, 11100, 600}, {"近商", 20400, 11100, 600},
    {"商業", 21400, 11100, 600}, {"準工業", 16700, 11500, 800}, {"工業", 18100, 11500, 700}, {"工専", 19400, 11500, 700},
    {"田園住", 20700, 11500, 1000, "lblYotoDenen", "田園住"},
    {"１低専", 16900, 11900, 1000}, {"２低専", 18300, 11900, 1000}, {"１中専", 19800, 11900, 1000}, {"２中専", 21200, 11900, 1000},
    {"１住居", 16900, 12300, 1000}, {"２住居", 18300, 12300, 1000}, {"準住居", 19800, 12300, 1000}, {"指定無", 21200, 12300, 1000},
    {"防火", 17600, 13600, 800}, {"準防火", 19400, 13600, 1400}, {"無", 20950, 13600, 0}, {"無", 21000, 14000, 0},
    {"整形地", 17900, 17000, 1600}, {"三角地", 20200, 17000, 1500},
    {"袋地等", 20200, 17000, 1500, "Label82", "整形地・袋地等"},
    {"やや", 17800, 17400, 700}, {"相当", 18900, 17400, 700}, {"不整形地", 20500, 17400, 1500},
    {"中間", 17000, 17800, 800}, {"角地", 18195, 17800, 800},
    {"準角地", 18090, 17800, 1000, "Label84", "中間・準角地・（　）方路地"},
    {"無道路地", 20400, 17800, 2100, "Label84", "中間・角地・無道路地"},
};

// Three rows here do carry a rewrite: 村, 準都計 and 袋地等. The others read the form's own text, 田園住
// among them, which the other three card tables bring in through lblYotoDenen.
const std::vector<MarkRow> kAG12Marks = {
    {"優良", 5655, 4200, 600}, {"標準", 6605, 4200, 600}, {"混在", 7555, 4200, 600}, {"農家集落", 8805, 4200, 1200},
    {"高度", 5655, 4800, 600}, {"準高度", 6705, 4800, 800}, {"普通", 7755, 4800, 600}, {"近隣", 8705, 4800, 600},
    {"路線", 9655, 4800, 600}, {"大工場", 5755, 5400, 800}, {"中小工場", 7055, 5400, 1100},
    {"買進み", 4600, 11800, 800}, {"売急ぎ", 6100, 11800, 800}, {"事情なし", 4700, 12200, 1100},
    {"高い", 9750, 11800, 500}, {"低い", 10550, 11800, 500}, {"有", 7650, 13700, 0}, {"無", 9550, 13700, 0},
    {"国", 6550, 14100, 0}, {"県", 7650, 14100, 0}, {"市", 8750, 14100, 0}, {"私", 9900, 14100, 0}, {"他", 11000, 14100, 0},
    {"村", 8750, 14100, 0, "Label41", "国　・　県　・　村　・　私　・　他"},
    {"良", 6550, 14900, 0}, {"普通", 8800, 14900, 1200}, {"劣", 10950, 14900, 0},
    {"上水道", 16900, 3000, 1200}, {"下水道", 18900, 3000, 1200}, {"都市ガス", 21100, 3000, 1300},
    {"市街化", 17220, 6400, 1100}, {"調整", 18400, 6400, 700}, {"非線引", 19600, 6400, 1100}, {"都計外", 20900, 6400, 1100},
    {"準都計", 20900, 6400, 1100, "Label65", "市街化・調整・非線引・準都計"},
    {"１住専", 16900, 6800, 900}, {"２住専", 18200, 6800, 900}, {"住居", 19400, 6800, 600}, {"近商", 20400, 6800, 600},
    {"商業", 21400, 6800, 600}, {"準工業", 16800, 7200, 800}, {"工業", 18100, 7200, 700}, {"工専", 19400, 7200, 700},
    {"田園住", 20700, 7200, 1000}, {"１低専", 16900, 7600, 1000}, {"２低専", 18300, 7600, 1000}, {"１中専", 19800, 7600, 1000},
    {"２中専", 21200, 7600, 1000}, {"１住居", 16900, 8000, 1000}, {"２住居", 18300, 8000, 1000}, {"準住居", 19800, 8000, 1000},
    {"指定無", 21200, 8000, 1000},
    {"防火", 17600, 9200, 800}, {"準防火", 19400, 9200, 1400}, {"無", 20950, 9200, 0}, {"無", 21200, 9600, 0},
    {"整形地", 17900, 12500, 1600}, {"三角地", 20200, 12500, 1500},
    {"袋地等", 20200, 12500, 1500, "Label81", "整形地・袋地等"},
    {"やや", 17800, 12900, 700}, {"相当", 18900, 12900, 700}, {"不整形地", 20500, 12900, 1500},
    {"中間", 17000, 13300, 800}, {"角地", 18195, 13300, 800},
};

// Builds the rows of the supplement sheets from one column, so a position changed in the list
// moves in all three columns at once. Twenty words in three columns give sixty rows, and therefore
// sixty pages in the PDF that expectMarks prints.
std::vector<MarkRow> as12Marks() {
    // Positions in the leftmost column. The right-hand columns are reached by adding to x alone; y
    // and w hold for all three.
    const std::vector<MarkRow> column = {
        {"堅固", 7500, 5200, 600}, {"非堅固", 8700, 5200, 800}, {"昭和", 7200, 7000, 600}, {"平成", 8100, 7000, 600},
        {"令和", 9000, 7000, 600}, {"地上権", 8700, 11700, 1200}, {"賃借権", 10700, 11700, 1200},
        {"原借地", 8700, 12300, 1200}, {"転借地", 10700, 12300, 1200}, {"売主", 8500, 14100, 900}, {"買主", 10800, 14100, 900},
        {"書面", 8500, 14700, 800}, {"口頭", 10800, 14700, 800}, {"有", 7850, 15300, 0}, {"無", 11450, 15300, 0},
        {"第三者", 8400, 15900, 1100}, {"賃貸当事者", 10500, 15900, 1700}, {"事情なし", 7500, 17700, 1100},
        {"買進み", 8800, 17700, 900}, {"売急ぎ", 9900, 17700, 800}};
    std::vector<MarkRow> out;
    // The columns are 5700 apart, so 堅固 is expected at 7500, 13200 and 18900. Each page prints the
    // word three times, and the search for the nearest match has to settle on the column of the
    // row under test.
    for (long k : {0L, 5700L, 11400L})
        for (MarkRow r : column) {
            // The row is a copy, so the shift starts from the leftmost column each time and does
            // not add up from one column to the next.
            r.x += k;
            out.push_back(r);
        }
    return out;
}

bool punctuation(const std::string& ch) {
    return ch.empty() || ch == "、" || ch == "・" || ch == "（" || ch == "）" || ch == "\u3000" || ch == " ";
}

// Prints option words with their marks and measures the result in the PDF itself, so both the
// template's text positions and the coordinates in the tables are put to the test. The tables
// above supply the rows; the item tests further down use the same fixture with real cases instead.
class SheetPositions : public SheetTest {
protected:
    // One page per row, the row's rewrite in force and its mark drawn (so the layout check sees the
    // mark's edges against the list's separators); every word read back inside its mark.
    void expectMarks(const char* templ, const std::vector<MarkRow>& rows) {
        // The template's name is part of the file name, so a test that checks two templates gets
        // two PDFs and the second does not overwrite the first.
        const std::string pdf = pdfPath(std::string("marks-") + templ);
        // The output path is a global of the print engine and has to be set before the job's first
        // page is opened. The fixture's SetUp and TearDown reset the engine around each test.
        MduPrint_V7::printGlobals().PdfOutputPath = pdf;
        layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
        for (const auto& r : rows) {
            // Each row gets a page of its own, and the loop below relies on it: row i is looked up
            // on page i + 1. Skipping a row here, or printing a second page for one, would make
            // the later rows read the wrong page.
            auto page = form_kit::openPdfPage(std::string(templ) + ".crf");
            if (r.item) {
                MduPrint_V7::SetItemText(page, r.item, r.text);
                // A label such as lblYotoDenen is hidden on the form. Unless it is made visible
                // its word would not reach the PDF, and the row would fail as not printed.
                MduPrint_V7::CrObjects(page, r.item).Visible(true);
            }
            MduPrint_V7::DrawLayer(page, "レイヤ1", 0, 0, 0);
            // A width of 0 has two uses: it is passed on as the width and it turns on the last
            // argument, which asks for the small square.
            Sou_jirei::DrawOptionMark(page, r.x, r.y, r.w, r.w == 0);
            MduPrint_V7::EndTemplatePage(page, 2);
        }
        // Closes the job before the PDF is read. The first argument repeats the 2 given to
        // EndTemplatePage, so that the job ended is the one the pages went to.
        MduPrint_V7::EndPrintJob(2, 1, 1);
        // The words are split into single characters because the PDF reader may join an option
        // word with its neighbours or take a spread word apart. Matching runs of characters works
        // in both cases.
        const auto glyphs = pdfGlyphs(pdf);
        const double tol = 30.5;  // (and what a PDF's glyph positions round to)
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& r = rows[i];
            // The edges of the mark, worked out again from the row. For {優良, 5800, 4500, 600} they
            // are 5400 and 6200 across, 4300 and 4750 down; for {有, 7750, 16200, 0} they are 7550
            // and 7950, 16000 and 16400. If the drawn marks change in size, these sums have to
            // change with them.
            const double x1 = r.w ? r.x - r.w / 2 - 100 : r.x - 200, x2 = r.w ? r.x + r.w / 2 + 100 : r.x + 200;
            const double y1 = r.y - 200, y2 = r.w ? r.y + 250 : r.y + 200;
            Glyph before, after;
            // The search aims at r.y + 25 because a wide mark reaches from y - 200 to y + 250,
            // which puts its middle there. The 25 makes no difference for the small squares, as
            // only the nearest match counts.
            const auto word = findWord(glyphs, int(i) + 1, r.word, r.x, r.y + 25, &before, &after);
            // This has to stop the function: front() and back() below are undefined on an empty
            // result. The ASSERT leaves only expectMarks, so a test that calls it for two
            // templates still goes on to the second.
            ASSERT_FALSE(word.empty()) << templ << ": " << r.word << " at " << r.x << "," << r.y << " not printed";
            // The left edge comes from the first character and the right edge from the last. The
            // height is that of the first character alone, since an option word stands on one
            // line.
            const double wx0 = word.front().x0, wx1 = word.back().x1, wy0 = word.front().y0, wy1 = word.front().y1;
            // The word may stick out by the tolerance on each side: for 優良 at 5800 anything
            // between 5369.5 and 6230.5 passes. The position is compared as measured, so a word
            // that is off centre but still inside is accepted.
            EXPECT_TRUE(wx0 >= x1 - tol && wx1 <= x2 + tol && wy0 >= y1 - tol && wy1 <= y2 + tol)
                << templ << ": " << r.word << " [" << wx0 << ", " << wy0 << ", " << wx1 << ", " << wy1
                << "] is not inside its mark [" << x1 << ", " << y1 << ", " << x2 << ", " << y2 << "]";
            // Before and after mean the order of the glyphs in the PDF, not their place on the
            // page. The neighbour of a line's last word can thus be the first character of quite
            // another line, which the height test of 100 sorts out.
            for (const Glyph* n : {&before, &after}) {
                if (punctuation(n->ch) || std::abs(n->y0 - wy0) > 100) continue;
                const double nx = (n->x0 + n->x1) / 2;
                // A neighbour is judged by its centre and without the tolerance, so the mark's
                // edge may cut into the next word's first character by less than half its width.
                // Beyond that it would look as if the mark took in that word too.
                EXPECT_FALSE(nx > x1 && nx < x2) << templ << ": the neighbour " << n->ch << " of " << r.word
                                                 << " lies inside its mark";
            }
        }
    }
};

TEST_F(SheetPositions, GeneralCaseCardWordsLieUnderTheirMarks) { expectMarks("AS-1-1", kAS11Marks); }

// AS-1-2 and AF-1-2 share one table: their three columns have the option words in the same places.
// Moving a word on one of the two forms only would break this test for that form.
TEST_F(SheetPositions, LeaseholdSupplementWordsLieUnderTheirMarksInEachColumn) {
    expectMarks("AS-1-2", as12Marks());
    expectMarks("AF-1-2", as12Marks());
}

TEST_F(SheetPositions, LargeFactoryCaseCardWordsLieUnderTheirMarks) { expectMarks("AF-1-1", kAF11Marks); }

// The two golf sheets are laid out differently, so each has its own table. 上水道, for example, is
// expected at y 7100 on the first and at y 3000 on the second.
TEST_F(SheetPositions, GolfCaseCardWordsLieUnderTheirMarks) {
    expectMarks("AG-1-1", kAG11Marks);
    expectMarks("AG-1-2", kAG12Marks);
}

// Prints three cases in one job and then compares the items written with the items of the
// templates. The cases are chosen for their choices rather than for realistic content; one value
// number holds one text, so a single case cannot reach every rewrite.
TEST_F(SheetPositions, ItemsAreWrittenAndLieInTheirCells) {
    // Every branch that writes an item: the rewrites, the hidden label, the header.
    addCase("A", 1, 3, {{"SO_T01_1", 3, "住宅地（準優良）"}, {"SO_T01_1", 16, "都道"}, {"SO_T01_1", 46, "準都計"},
                        {"SO_T01_1", 47, "田園住"}, {"SO_T01_1", 53, "袋地等"}, {"SO_T01_1", 54, "準角地"},
                        {"SO_T01_1", 9, "底地"}, {"SO_T01_1", 0, 50000.0}},
            {{"所在", std::string("北区一丁目")}, {"土地単価", 40000.0}});
    // Value 3 names the kind of land, and its first word picks the line to rewrite: 住宅地 in case A,
    // 商業地 here and 工業地 in case C. Together they reach Label16, Label17 and Label18.
    addCase("B", 1, 1, {{"SO_T01_1", 3, "商業地（一般高度）"}});
    addCase("C", 1, 1, {{"SO_T01_1", 3, "工業地（工業）"}});
    for (const char* name : {"A", "B", "C"}) {
        layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
        SO_JRI_PRN::PrintAS11(nullptr, name, 1, "住宅地-1", "ａ", 1, 0, 0, 0, true, 0);
        SO_JRI_PRN::PrintAS12(nullptr, name, 1, "住宅地-1", "ａ", 1, 0, true, 0);
    }
    // Ends the job after the third case, not inside the loop, so all the pages belong to one job.
    // The 1 matches the mode passed to the print routines above.
    MduPrint_V7::EndPrintJob(1, 1, 0);
    std::set<std::string> as11{"標準地番号1", "所在１", "Label16", "Label17", "Label18", "Lbl_H24", "Label59",
                               "Label102", "lblYotoDenen", "Label121", "Label123"};
    // The picture objects are SetMapImages' (tested with the drawings).
    std::set<std::string> written = SO_JRI_PRN::SheetItemsWritten("AS-1-1");
    // The two picture names are put into both sets by hand, since no drawings are stored in this
    // test. The comparison below therefore says nothing about whether the pictures were printed.
    written.insert({"位置図", "地形図"});
    as11.insert({"位置図", "地形図"});
    form_kit::expectItemCoverage(MduPrint_V7::TemplatePath("AS-1-1.crf"), written, as11);
    form_kit::expectItemCoverage(MduPrint_V7::TemplatePath("AS-1-2.crf"), SO_JRI_PRN::SheetItemsWritten("AS-1-2"),
                                 {"標準地番号1"});
    // The extension stays in the stem and pdfPath adds its own, so the file for AS-1-1 is
    // items-AS-1-1.crf.pdf.
    for (const char* templ : {"AS-1-1.crf", "AS-1-2.crf"})
        form_kit::expectPositions(templ, pdfPath(std::string("items-") + templ));
}

// The counterpart for large factories. One case is enough here: this card has one kind line,
// Label16, where AS-1-1 has three, and the other rewritten lines each depend on a value number of
// their own. The rows are inserted directly because addCase writes to the SO_T01 file only.
TEST_F(SheetPositions, LargeFactoryItemsAreWrittenAndLieInTheirCells) {
    if (!fs::exists(inFile("SO_T02.MDB"))) Sou_jirei::CreateT02Database(inFile("SO_T02.MDB"));
    auto db = dao::Database::open(inFile("SO_T02.MDB"));
    db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 所在, 土地単価) VALUES ('A', 1, 2, '北区', 40000)");
    // The values that change printed lines: 3 the kind of land, 16 the road owner, 46 and 47 the
    // zoning words, 53 and 54 the shape and position of the lot. Each has to be one of the choices
    // that replaces the form's own text, or its label would stay as printed.
    for (const auto& [n, v] : std::vector<std::pair<int, std::string>>{{3, "工業地（家内）"}, {16, "都道"}, {46, "準都計"},
                                                                       {47, "田園住"}, {53, "袋地等"}, {54, "準角地"}, {7, "工場"}})
        db.execute("INSERT INTO 文字テーブル VALUES ('A', 1, 'SO_T02_1', ?, ?)", {double(n), v});
    db.execute("INSERT INTO 実数テーブル VALUES ('A', 1, 'SO_T02_1', 45, 50000)");
    layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
    SO_JRI_PRN::PrintAF11(nullptr, "A", 1, "大工場-1", "ａ", 1, 0, 0, 0, true, 0);
    SO_JRI_PRN::PrintAF12(nullptr, "A", 1, "大工場-1", "ａ", 1, 0, true, 0);
    MduPrint_V7::EndPrintJob(1, 1, 0);
    std::set<std::string> written = SO_JRI_PRN::SheetItemsWritten("AF-1-1");
    written.insert({"位置図", "地形図"});
    form_kit::expectItemCoverage(MduPrint_V7::TemplatePath("AF-1-1.crf"), written,
                                 {"標準地番号1", "所在1", "利用の現況1", "Label16", "Label56", "Label89", "Label105",
                                  "Label107", "lblYotoDenen", "Lbl_H24", "位置図", "地形図"});
    form_kit::expectItemCoverage(MduPrint_V7::TemplatePath("AF-1-2.crf"), SO_JRI_PRN::SheetItemsWritten("AF-1-2"),
                                 {"標準地番号1"});
    for (const char* templ : {"AF-1-1.crf", "AF-1-2.crf"})
        form_kit::expectPositions(templ, pdfPath(std::string("items-") + templ));
}

}  // namespace

namespace {

using namespace sheet_test;

// Compares a filled sheet with the same form printed empty. What the filled PDF has beyond the
// empty one is taken as a value, and no value may overlap a printed word. The test reads only the
// PDFs, so it needs no list of the cells.
class SheetValues : public SheetTest {
protected:
    // The filled pages against the bare forms: a value word never runs into a word of the form.
    int expectClear(const std::string& filled, const std::string& blank) {
        // Both files must hold the same templates in the same order, because words are compared by
        // page number. A page too many in one of them would set the values against the wrong form.
        const auto form = form_kit::pdfWords(blank), all = form_kit::pdfWords(filled);
        // A small piece counts as the form's if its text occurs in the form word and it lies
        // within that word's width, give or take 5. The place matters as much as the text: a value
        // that happens to repeat a printed word elsewhere on the page is still checked as a value.
        auto same = [](const form_kit::Word& a, const form_kit::Word& b) {
            // The same word, or a piece of a spread form word read apart.
            return a.page == b.page && b.text.find(a.text) != std::string::npos && a.x0 > b.x0 - 5 && a.x1 < b.x1 + 5 &&
                   std::abs(a.y0 - b.y0) < 5;
        };
        int values = 0;
        for (const auto& w : all) {
            bool printedByForm = false;
            for (const auto& f : form) printedByForm = printedByForm || same(w, f);
            if (printedByForm) continue;
            // Counted so that the caller can ask for a minimum. A sheet that printed no values
            // would have nothing to overlap and would pass otherwise.
            ++values;
            for (const auto& f : form) {
                if (f.page != w.page) continue;
                // Boxes may share up to 20 units before it counts, and they must overlap both
                // across and down. A value from 1000 to 1500 clears a form word that starts at
                // 1490, as 1490 is not below 1480, but runs into one that starts at 1470 on the
                // same line.
                const bool overlap = w.x0 < f.x1 - 20 && f.x0 < w.x1 - 20 && w.y0 < f.y1 - 20 && f.y0 < w.y1 - 20;
                EXPECT_FALSE(overlap) << "page " << w.page << ": the value " << w.text << " [" << w.x0 << ", " << w.y0
                                      << ", " << w.x1 << ", " << w.y1 << "] runs into " << f.text << " [" << f.x0 << ", "
                                      << f.y0 << ", " << f.x1 << ", " << f.y1 << "]";
            }
        }
        return values;
    }
    // Prints the templates with no case behind them, one page each in the order given. It sets the
    // global output path itself, so a job still open for another PDF has to be ended before the
    // call.
    void printForms(const std::string& pdf, std::initializer_list<const char*> templates) {
        layout_guard::FilledByTheTest bareForms;
        MduPrint_V7::printGlobals().PdfOutputPath = pdf;
        for (const char* templ : templates) {
            auto page = form_kit::openPdfPage(templ);
            // The first sheets have the label Lbl_H24, which the second sheets lack. It is shown
            // here so that its words belong to the bare form; if a filled page printed them and
            // this one did not, they would be counted as values.
            if (std::string(templ).find("-1-1") != std::string::npos) MduPrint_V7::CrObjects(page, "Lbl_H24").Visible(true);
            MduPrint_V7::DrawLayer(page, "レイヤ1", 0, 0, 0);
            MduPrint_V7::EndTemplatePage(page, 2);
        }
        MduPrint_V7::EndPrintJob(2, 1, 1);
    }
};


// The leasehold supplements' 契約期間 rows end in the word 年間 in each of their three columns,
// printed whole between the term and the column's rule.
TEST_F(SheetValues, TheTermRowsOfTheLeaseholdSupplementsPrintTheirWordWhole) {
    const std::string blank = pdfPath("supplements");
    printForms(blank, {"AS-1-2.crf", "AF-1-2.crf"});
    const auto words = form_kit::pdfWords(blank);
    // Page 1 is AS-1-2 and page 2 is AF-1-2, in the order passed to printForms.
    for (int page : {1, 2}) {
        std::vector<double> at;
        // The text has to match exactly, so a 年間 that is cut short, or read back as two words, is
        // missing from the count. Three are expected, one for each column.
        for (const auto& w : words)
            if (w.page == page && w.text == "年間") at.push_back(w.x0);
        EXPECT_EQ(at.size(), 3u) << "page " << page;
    }
}

// Every value of a full case, at its longest, prints clear of the words the form prints.
TEST_F(SheetValues, ValuesOfAFullCaseStayClearOfTheFormsWords) {
    std::vector<Value> v;
    // Each text shows its own number, so a failure message names the field: 値26 is text 26.
    // Numbers 3, 16, 46, 47 and 53 are left out, since the item test above uses them to rewrite
    // form lines; a rewritten line would differ from the bare form and be taken for a value. 22 to
    // 24 and 54 follow with texts of their own.
    for (int n : {7, 13, 14, 17, 19, 20, 21, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 39, 40, 41, 42, 43, 44, 45, 51, 52, 55,
                  56, 57, 58})
        v.push_back({"SO_T01_1", n, std::string("値") + std::to_string(n)});
    v.push_back({"SO_T01_1", 22, std::string("ＪＲ山手線")});
    v.push_back({"SO_T01_1", 23, std::string("東京駅前")});
    v.push_back({"SO_T01_1", 24, std::string("ｍ")});
    v.push_back({"SO_T01_1", 54, std::string("二方路地")});
    // These go to the table of numbers, so a number such as 13 can appear here and among the texts
    // above without a clash. Long integers, decimals and a negative are mixed to bring out the
    // widest print of each kind.
    for (const auto& [n, x] : std::vector<std::pair<int, double>>{{0, 123456}, {1, 9876543}, {5, 123456789}, {6, 98765432},
                                                                  {8, 12345678}, {9, 123456}, {11, 60}, {12, -15}, {13, 12.5},
                                                                  {14, 2.5}, {15, 8}, {16, 2.5}, {17, 850}, {18, 12.5}, {19, 1.2},
                                                                  {35, 300}, {20, 12345.67}, {21, 60}, {22, 200}, {23, 180},
                                                                  {24, 15}, {25, 1234.56}, {26, 20.5}, {27, 30.5}, {28, 1234.5}})
        v.push_back({"SO_T01_1", n, x});
    // Three sorts of value for the supplement sheet: 30 for 5, 17 and 19, 25 for the small cells,
    // and large amounts elsewhere that grow with n, from 200000 for 2 to 2500000 for 25. An amount
    // put in a small cell would overrun it without the layout being at fault.
    for (int n = 2; n <= 25; ++n) {
        const bool era = n == 5 || n == 17 || n == 19, small = n == 3 || n == 6 || n == 8 || n == 15 || n == 16 || n == 18 ||
                                                               n == 20 || n == 21 || n == 22;
        v.push_back({"SO_T01_2", n, era ? 30.0 : small ? 25.0 : 100000.0 * n});
    }
    for (int n : {6, 8, 9, 11, 21}) v.push_back({"SO_T01_2", n, std::string("付表") + std::to_string(n)});
    // Each condition has a text and a rate whose numbers are 33 apart: 条件37 goes with value 70 and
    // 条件57 with value 90. The total follows at 91.
    for (int n = 37; n <= 57; ++n) {
        v.push_back({"SO_T01_2", n, std::string("条件") + std::to_string(n)});
        v.push_back({"SO_T01_2", n + 33, -12.5});
    }
    v.push_back({"SO_T01_2", 91, -123.5});
    // Text 9 is a choice with a mark on the sheet, so it needs one of the printed words and not a
    // made-up 値9. It does not replace the number 9 set above, which lives in the other table.
    v.push_back({"SO_T01_1", 9, std::string("複合不動産")});
    // The main row is filled for length as well: a long address, a date with two digits in each
    // part and a seven-digit unit price.
    addCase("F", 1, 3, v,
            {{"所在", std::string("千代田区一番町一丁目２番３号")}, {"取引年号", std::string("令和")}, {"取引年", 12.0},
             {"取引月", 12.0}, {"取引日", 31.0}, {"土地単価", 1234567.0}, {"種別混在", std::string("混在の内容")},
             {"種別その他", std::string("その他の内容")}, {"種別見込地", std::string("農地")}});
    // The filled job has to be complete before printForms runs, because both write through the
    // same global path. The sheets are printed in the order AS-1-1, AS-1-2, which the empty forms
    // repeat.
    const std::string filled = pdfPath("full-case"), blank = pdfPath("empty-form");
    MduPrint_V7::printGlobals().PdfOutputPath = filled;
    layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
    SO_JRI_PRN::PrintAS11(nullptr, "F", 1, "住宅地-123", "ａ", 2, 0, 0, 0, true, 0);
    SO_JRI_PRN::PrintAS12(nullptr, "F", 1, "住宅地-123", "ａ", 2, 0, true, 0);
    MduPrint_V7::EndPrintJob(2, 1, 1);
    printForms(blank, {"AS-1-1.crf", "AS-1-2.crf"});
    const int values = expectClear(filled, blank);
    // Guards against an empty pass: without enough values on the pages the overlap check would
    // have proved little.
    EXPECT_GT(values, 100);
}

// The same comparison for the large factory sheets, with rows written straight into the SO_T02
// file. Texts 9 and 54 are kept out of the loop and inserted afterwards with real choices, so that
// neither number gets a second row.
TEST_F(SheetValues, ValuesOfAFullLargeFactoryCaseStayClearOfTheFormsWords) {
    Sou_jirei::CreateT02Database(inFile("SO_T02.MDB"));
    auto db = dao::Database::open(inFile("SO_T02.MDB"));
    db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 所在, 取引年号, 取引年, 取引月, 取引日, 土地単価, 種別混在, 種別その他) "
               "VALUES ('F', 1, 3, '市原市五井南海岸１番地', '令和', 12, 12, 31, 123456, '混在の内容', 'その他の内容')");
    for (int n : {0, 1, 5, 7, 13, 14, 17, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 38, 39,
                  40, 41, 42, 43, 44, 45, 50, 51, 52, 55, 56, 57, 58, 59, 60, 63})
        db.execute("INSERT INTO 文字テーブル VALUES ('F', 1, 'SO_T02_1', ?, ?)", {double(n), "値" + std::to_string(n)});
    db.execute("INSERT INTO 文字テーブル VALUES ('F', 1, 'SO_T02_1', 9, '底地')");
    db.execute("INSERT INTO 文字テーブル VALUES ('F', 1, 'SO_T02_1', 54, '三方路地')");
    // The largest amounts have nine and ten digits, which tests the width of the price cells,
    // while areas carry two decimals and the rates stay small.
    for (const auto& [n, x] : std::vector<std::pair<int, double>>{
             {0, 12.5}, {1, 3.5}, {5, 1234567890}, {6, 987654321}, {8, 12345678}, {9, 123456}, {11, 60}, {12, -15}, {13, 22.5},
             {14, 2.5}, {15, 1.5}, {16, 2.5}, {17, 12.5}, {18, 45.5}, {19, 8.5}, {20, 150.5}, {21, 60}, {22, 200},
             {23, 180}, {25, 123456.78}, {26, 120.5}, {27, 300.5}, {28, 12345.6}, {35, 9.5}, {42, 30.5}, {43, 123456.78},
             {45, 130000}, {74, 9876543}})
        db.execute("INSERT INTO 実数テーブル VALUES ('F', 1, 'SO_T02_1', ?, ?)", {double(n), x});
    const std::string filled = pdfPath("full-factory"), blank = pdfPath("empty-factory");
    MduPrint_V7::printGlobals().PdfOutputPath = filled;
    layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
    SO_JRI_PRN::PrintAF11(nullptr, "F", 1, "大工場-12", "ｃ", 2, 0, 0, 0, true, 0);
    SO_JRI_PRN::PrintAF12(nullptr, "F", 1, "大工場-12", "ｃ", 2, 0, true, 0);
    MduPrint_V7::EndPrintJob(2, 1, 1);
    printForms(blank, {"AF-1-1.crf", "AF-1-2.crf"});
    EXPECT_GT(expectClear(filled, blank), 60);
}

// Does two jobs in one test. Four short cases with rewritten lines go to a preview first, then two
// full cases go to the PDF that is compared with the empty forms. The item check at the end draws
// on both, since the full cases alone do not set the values that rewrite lines.
TEST_F(SheetValues, ValuesOfFullGolfCasesStayClearOfTheFormsWords) {
    Sou_jirei::CreateT03Database(inFile("SO_T03.MDB"));
    auto db = dao::Database::open(inFile("SO_T03.MDB"));
    // Two cases that differ in the division alone, 1 and 4. They are printed one after the other
    // and set against AG-1-1 and AG-1-2 in that order.
    for (const auto& [name, division] : std::vector<std::pair<std::string, int>>{{"F", 1}, {"G", 4}}) {
        db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 所在, 取引年号, 取引年, 取引月, 取引日, 土地単価, 種別混在, 種別その他, "
                   "種別見込地) VALUES (?, 1, ?, '御殿場市神場字南原１２３４番地', '令和', 12, 12, 31, 123456, '混在の内容', "
                   "'その他の内容', '農地')",
                   {name, double(division)});
        for (int n : {0, 1, 7, 9, 10, 13, 14, 17, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 38, 39, 40,
                      41, 42, 43, 44, 45, 50, 51, 52, 55, 56, 57, 58, 59, 60, 61, 62})
            db.execute("INSERT INTO 文字テーブル VALUES (?, 1, 'SO_T03_1', ?, ?)", {name, double(n), "値" + std::to_string(n)});
        db.execute("INSERT INTO 文字テーブル VALUES (?, 1, 'SO_T03_1', 54, '三方路地')", {name});
        for (const auto& [n, x] : std::vector<std::pair<int, double>>{
                 {0, 12.5}, {1, 234567}, {5, 1234567890}, {6, 987654321}, {8, 12345678}, {9, 123456}, {11, 60000000},
                 {12, -15}, {13, 22.5}, {17, 12.5}, {18, 45.5}, {20, 150000.5}, {21, 60}, {22, 200}, {23, 180}, {24, 31.5},
                 {25, 1234567.78}, {26, 120.5}, {27, 300.5}, {28, 12345.6}, {35, 9.5}})
            db.execute("INSERT INTO 実数テーブル VALUES (?, 1, 'SO_T03_1', ?, ?)", {name, double(n), x});
    }
    // The line rewrites, in a preview of their own.
    const std::pair<int, const char*> rewrites[] = {{3, "住宅地（準優良）"}, {3, "商業地（一般高度）"}, {3, "工業地（工業）"}, {16, "都道"}};
    int n = 0;
    for (const auto& [value, text] : rewrites) {
        // Each rewrite gets a case of its own, R0 to R3, because three of the four use value 3 and
        // a case has one text for a number.
        const std::string name = "R" + std::to_string(n++);
        db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分) VALUES (?, 1, 1)", {name});
        db.execute("INSERT INTO 文字テーブル VALUES (?, 1, 'SO_T03_1', ?, ?)", {name, double(value), std::string(text)});
        layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
        SO_JRI_PRN::PrintAG11(nullptr, name, 1, "", "", 1, 0, 0, true, 0);
    }
    // The preview is ended before the PDF is begun. Otherwise the rewritten lines could end up
    // among the pages compared, where their words match nothing on the bare form and would count
    // as values.
    MduPrint_V7::EndPrintJob(1, 1, 0);
    const std::string filled = pdfPath("full-golf"), blank = pdfPath("empty-golf");
    MduPrint_V7::printGlobals().PdfOutputPath = filled;
    layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
    // The same routine prints both cases. No sheet is named in the call, so which of the two forms
    // is used follows from the case.
    SO_JRI_PRN::PrintAG11(nullptr, "F", 1, "ゴルフ-12", "ｃ", 2, 0, 0, true, 0);
    SO_JRI_PRN::PrintAG11(nullptr, "G", 1, "ゴルフ-12", "ｃ", 2, 0, 0, true, 0);
    MduPrint_V7::EndPrintJob(2, 1, 1);
    printForms(blank, {"AG-1-1.crf", "AG-1-2.crf"});
    EXPECT_GT(expectClear(filled, blank), 80);
    // The written items are read last, when the four rewrite cases and both full cases have been
    // printed. The pictures are again added by hand, as no drawings are stored here.
    std::set<std::string> written = SO_JRI_PRN::SheetItemsWritten("AG-1-1");
    written.insert({"位置図", "地形図"});
    form_kit::expectItemCoverage(MduPrint_V7::TemplatePath("AG-1-1.crf"), written,
                                 {"標準地番号1", "所在1", "利用の現況1", "Label94", "Label95", "Label11", "Label42", "Label66",
                                  "Label82", "Label84", "Lbl_H24", "lblYotoDenen", "位置図", "地形図"});
    for (const char* templ : {"AG-1-1.crf", "AG-1-2.crf"})
        form_kit::expectPositions(templ, pdfPath(std::string("items-") + templ));
}

}  // namespace
