// The 3DS chunk reader on files written by the tests, each as small as the
// case it shows.
#include "assets/modelreader.h"
#include "assets/threedschunks.h"
#include "base/stopsignal.h"

#include "chunk_writer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <tuple>

using namespace chunks;

namespace {

// Turns byte strings built with the chunk helpers into models and checks what read3DS keeps of
// them. This function drops the refusal that read3DS may return, so the tests about bounds and
// timing call read3DS directly. The cases go from a single triangle over names, skipped chunks and
// several objects to damaged files, wrong counts, refused models and reading time. The chunk
// lengths decide where the reader goes next, so many cases place a good chunk after the odd one
// and check whether it was reached. The stop request is tested in a child process, since it
// changes the state of the whole process.
SObjects readModel(const std::string& bytes)
{
    SObjects model;
    read3DS(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), model);
    return model;
}

// The third vertex has three different components, so a reader that mixed up x, y and z would be
// noticed there.
const std::vector<Point> kTriangle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0.5f}};
const std::vector<Uv> kTriangleUvs = {{0, 0}, {1, 0}, {0, 1}};

std::string triangleMesh()
{
    return vertexList(kTriangle) + faceList({{0, 1, 2}}) + mappingList(kTriangleUvs);
}

std::string textureNameOf(const SObjects& model)
{
    // strnlen stops at the end of the field, so a name that filled it without a terminator would
    // not be read past.
    return std::string(model.textureName, strnlen(model.textureName, sizeof model.textureName));
}

// Compares the whole field and not just its first byte, so bytes left behind a terminator are
// found as well.
bool textureNameIsAllZero(const SObjects& model)
{
    const char zeros[sizeof model.textureName] = {};
    return std::memcmp(model.textureName, zeros, sizeof zeros) == 0;
}

}  // namespace

TEST(ModelReader, OneTriangleWithMappingCoordinates)
{
    const SObjects model = readModel(file(object("tri", triangleMesh())));
    ASSERT_EQ(model.vertices.size(), 3u);
    ASSERT_EQ(model.polygons.size(), 1u);
    ASSERT_EQ(model.mapcoords.size(), 3u);
    EXPECT_EQ(model.polygonCount, 1);
    EXPECT_TRUE(model.hasMapcoords);
    EXPECT_FLOAT_EQ(model.vertices[2].y, 1.0f);
    EXPECT_FLOAT_EQ(model.vertices[2].z, 0.5f);
    EXPECT_EQ(model.polygons[0].a, 0);
    EXPECT_EQ(model.polygons[0].b, 1);
    EXPECT_EQ(model.polygons[0].c, 2);
    EXPECT_FLOAT_EQ(model.mapcoords[1].u, 1.0f);
    EXPECT_FLOAT_EQ(model.mapcoords[2].v, 1.0f);
    EXPECT_TRUE(textureNameIsAllZero(model));
}

TEST(ModelReader, VertexIndicesAreUnsigned16Bit)
{
    // Read as signed 16-bit numbers these would be -1 and -32768. The file has no vertex list, yet
    // the face is kept as written: the reader does not check indices against the vertices.
    const SObjects model = readModel(file(object("o", faceList({{65535, 32768, 1}}))));
    ASSERT_EQ(model.polygons.size(), 1u);
    EXPECT_EQ(model.polygons[0].a, 65535);
    EXPECT_EQ(model.polygons[0].b, 32768);
}

TEST(ModelReader, ObjectNamesOfAnyLengthAreFollowedByTheirMesh)
{
    // The names have 0, 19 and 29 characters. The mesh begins right after the terminator, so a
    // wrong idea of where the name ends would make the reader take other bytes for a chunk header
    // and lose the mesh.
    for (const std::string name : {"", "nineteen_characters", "a_name_of_thirty_characters_x"}) {
        const SObjects model = readModel(file(object(name, triangleMesh())));
        EXPECT_EQ(model.vertices.size(), 3u) << name;
        EXPECT_EQ(model.polygonCount, 1) << name;
    }
}

TEST(ModelReader, MapFileNameIsKeptCutTo19Characters)
{
    // The field has 20 bytes, one of them for the terminator. The third name has 22 characters and
    // loses its last three; the second has exactly 19 and fits.
    const struct {
        const char* written;
        const char* kept;
    } cases[] = {
        {"wall.jpg", "wall.jpg"},
        {"nineteen_chars_.jpg", "nineteen_chars_.jpg"},
        {"twenty_characters_.jpg", "twenty_characters_."},
        {"", ""},
    };
    for (const auto& c : cases) {
        const SObjects model = readModel(file(material(c.written) + object("o", triangleMesh())));
        EXPECT_EQ(textureNameOf(model), c.kept) << c.written;
        EXPECT_EQ(model.vertices.size(), 3u) << "the chunks after the name are read: " << c.written;
    }
}

TEST(ModelReader, UnterminatedMapFileNameEndsAtItsChunk)
{
    // The name is given without text(), so there is no terminator and the chunk's length alone
    // marks its end. Reading on to the next zero would add bytes of the following chunk to the
    // name.
    const std::string unterminated = chunk(kChunkMaterial, chunk(kChunkTextureMap, chunk(kChunkMapFileName, "abc.jpg")));
    const SObjects model = readModel(file(unterminated + object("o", triangleMesh())));
    EXPECT_EQ(textureNameOf(model), "abc.jpg");
    EXPECT_EQ(model.vertices.size(), 3u);
}

TEST(ModelReader, TheTextureMapReadLastWins)
{
    const SObjects model = readModel(file(material("first.jpg") + material("second.jpg")));
    EXPECT_EQ(textureNameOf(model), "second.jpg");

    const SObjects shorterLast = readModel(file(material("a_long_name.jpg") + material("b.jpg")));
    // Compares all 20 bytes: a plain string comparison would stop after b.jpg and miss remains of
    // the longer name behind it.
    EXPECT_TRUE(std::memcmp(shorterLast.textureName, "b.jpg\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 20) == 0)
        << "nothing of the longer name is left behind";
}

TEST(ModelReader, NamesInOtherMapsAreNotRead)
{
    // The name sits in the same kind of chunk as a texture map's name; what differs is the parent,
    // and the reader must go by that.
    const std::string reflectionMap = chunk(kChunkMaterial, chunk(kChunkReflectionMap, chunk(kChunkMapFileName, text("refl.gif"))));
    EXPECT_TRUE(textureNameIsAllZero(readModel(file(reflectionMap))));
}

TEST(ModelReader, UnknownChunksAreSkippedWhole)
{
    const std::string smoothing = chunk(kChunkSmoothing, u32(1));
    // The unknown chunk wraps a well-formed vertex list. A reader that stepped into it would find
    // a fourth vertex.
    const std::string unknown = chunk(0x1234, vertexList({{9, 9, 9}}));
    const std::string mesh = vertexList(kTriangle) + unknown + faceList({{0, 1, 2}}, smoothing) +
                             mappingList(kTriangleUvs);
    const SObjects model = readModel(file(object("o", mesh)));
    EXPECT_EQ(model.vertices.size(), 3u);
    EXPECT_EQ(model.polygonCount, 1);
    EXPECT_EQ(model.mapcoords.size(), 3u);
}

TEST(ModelReader, CamerasAndKeyframerAreStepped)
{
    // The camera sits in an object block like a mesh does, and its ranges chunk follows 32 bytes
    // of plain data. Taking that data for chunk headers would derail the walk before object b.
    const std::string camera = chunk(kChunkObjectBlock, text("cam") + chunk(kChunkCamera, std::string(32, '\x01') +
                                                                              chunk(kChunkCameraRanges, std::string(8, '\x02'))));
    // The vertex list inside the keyframer is bait: if it were read, the model would have seven
    // vertices and not 3 + 3.
    const std::string keyframer = chunk(kChunkKeyframer, chunk(kChunkObjectNode, chunk(kChunkNodeHeader, text("tri") + vertexList({{1, 1, 1}}))));
    const std::string objects = object("a", triangleMesh()) + camera + object("b", triangleMesh());
    const SObjects model = readModel(file(objects, keyframer));
    EXPECT_EQ(model.vertices.size(), 6u);
    EXPECT_EQ(model.polygons.size(), 2u);
    EXPECT_EQ(model.mapcoords.size(), 6u);
}

// The arrays hold every object's entries in file order; each object records
// where its own lie, so its face indices stay positions in its own vertices.
TEST(ModelReader, SeveralObjectsAppendAndEachKeepsItsOwnRanges)
{
    // Object b has two vertices, three faces and no mapping coordinates, so its numbers differ
    // from those of a and a mix-up of the two shows.
    const std::string second = vertexList({{5, 5, 5}, {6, 6, 6}}) +
                               faceList({{0, 1, 1}, {1, 0, 0}, {0, 0, 1}}, faceMaterial("rust") + faceMaterial("paint"));
    // The order in the file is deliberate: each object names a material that is defined after it,
    // so face-material names have to be recorded without looking for their definition.
    const std::string objects = object("a", vertexList(kTriangle) + faceList({{0, 1, 2}}, faceMaterial("paint")) +
                                                mappingList(kTriangleUvs)) +
                                material("paint.jpg", "paint") + object("b", second) + material("", "rust");
    const SObjects model = readModel(file(objects));
    EXPECT_EQ(model.vertices.size(), 5u);
    EXPECT_EQ(model.polygons.size(), 4u);
    EXPECT_EQ(model.polygonCount, 3) << "the face list read last";
    // This 0 means the first vertex of b, which is entry 3 of the shared array; whoever uses the
    // index has to add the mesh's firstVertex.
    EXPECT_EQ(model.polygons[1].a, 0) << "indices stay as written";
    EXPECT_FLOAT_EQ(model.vertices[3].x, 5.0f);

    ASSERT_EQ(model.meshes.size(), 2u);
    const MeshObject& a = model.meshes[0];
    const MeshObject& b = model.meshes[1];
    EXPECT_EQ(a.name, "a");
    EXPECT_EQ(b.name, "b");
    EXPECT_EQ(std::make_tuple(a.firstVertex, a.vertexCount, a.firstPolygon, a.polygonsHeld, a.polygonCount),
              std::make_tuple(0u, 3u, 0u, 1u, 1));
    // Object b starts where a ended: after 3 vertices and 1 face, with 2 vertices and 3 faces of
    // its own.
    EXPECT_EQ(std::make_tuple(b.firstVertex, b.vertexCount, b.firstPolygon, b.polygonsHeld, b.polygonCount),
              std::make_tuple(3u, 2u, 1u, 3u, 3));
    EXPECT_TRUE(a.hasMapcoords);
    EXPECT_FALSE(b.hasMapcoords) << "mapping coordinates are the object's own";
    // Without a mapping list the range is empty, but it still starts at 3, behind the coordinates
    // of a.
    EXPECT_EQ(std::make_tuple(b.firstMapcoord, b.mapcoordCount), std::make_tuple(3u, 0u));
    // Names enter this list once, in the order faces first use them: paint from a, then rust from
    // b. Each mesh stores positions in it, so b, which names rust before paint, holds 1, 0.
    EXPECT_EQ(model.faceMaterials, (std::vector<std::string>{"paint", "rust"}));
    EXPECT_EQ(a.materials, std::vector<uint16_t>{0});
    EXPECT_EQ((b.materials), (std::vector<uint16_t>{1, 0}));
    ASSERT_EQ(model.materials.size(), 2u);
    EXPECT_EQ(model.materials[0].name, "paint");
    EXPECT_EQ(model.materials[0].mapFile, "paint.jpg");
    EXPECT_EQ(model.materials[1].name, "rust");
}

TEST(ModelReader, EmptyListsStillCount)
{
    const SObjects model = readModel(file(object("o", vertexList({}) + faceList({}) + mappingList({}))));
    EXPECT_EQ(model.polygonCount, 0);
    EXPECT_TRUE(model.polygons.empty());
    // The flag can therefore be set while there are no coordinates at all, so code that indexes
    // them must check the count too.
    EXPECT_TRUE(model.hasMapcoords) << "set by the chunk, whatever its count";
}

// Damaged and foreign files: what is read before the damage is kept, and
// nothing is read from outside the file.
TEST(ModelReader, DamagedFilesKeepWhatCameBefore)
{
    const std::string vertices = vertexList(kTriangle);
    const std::string faces = faceList({{0, 1, 2}, {2, 1, 0}});
    // Ends with the face list, so cutting bytes off the end damages the faces; the next string
    // ends with the vertices for the same purpose.
    const std::string whole = file(object("o", vertices + faces));
    const std::string facesFirst = file(object("o", faces + vertices));
    constexpr std::size_t kListHead = 6 + 2;  // chunk header and count

    // Lengths of 0 and 5 are less than the 6 bytes of a header, and one of 1000 leads past the
    // end, so the next chunk cannot be found and the faces behind are lost. Cutting 5 bytes from a
    // 12-byte vertex leaves 7, not a whole one, so 2 vertices count. The cut face list keeps its
    // head, one face of 8 bytes and 3 bytes of the next, so 1 face counts.
    const struct {
        const char* name;
        std::string bytes;
        std::size_t vertices;
        std::size_t polygons;
    } cases[] = {
        {"empty file", "", 0, 0},
        {"text file", "This is no model, just some text.\n", 0, 0},
        {"lists without a main chunk", chunk(kChunkEditor, object("o", vertices + faces)), 0, 0},
        {"header cut short", whole + "\x10\x41\x20", 3, 2},
        {"length below 6", file(object("o", vertices + chunkDeclaring(kChunkSmoothing, 5, "") + faces)), 3, 0},
        {"length of 0", file(object("o", vertices + chunkDeclaring(0x1234, 0, "") + faces)), 3, 0},
        {"skip past the end", file(object("o", vertices + chunkDeclaring(0x1234, 1000, "") + faces)), 3, 0},
        {"vertex list cut inside its third vertex", facesFirst.substr(0, facesFirst.size() - 5), 2, 2},
        {"face list cut inside its second face", whole.substr(0, whole.size() - faces.size() + kListHead + 8 + 3), 3,
         1},
        {"main chunk longer than the file",
         chunkDeclaring(kChunkMain, 100000, chunk(kChunkEditor, object("o", vertices + faces))), 3, 2},
    };
    for (const auto& c : cases) {
        const SObjects model = readModel(c.bytes);
        EXPECT_EQ(model.vertices.size(), c.vertices) << c.name;
        EXPECT_EQ(model.polygons.size(), c.polygons) << c.name;
        // The count follows the faces actually read: the cut list declares 2 but yields 1.
        EXPECT_EQ(static_cast<std::size_t>(model.polygonCount), c.polygons) << c.name;
    }
}

TEST(ModelReader, CountsBeyondTheirChunkReadOnlyWhatItHolds)
{
    // Each list claims more elements than its chunk holds; the reading goes
    // on with the chunk after it.
    std::string vertices = vertexList(kTriangle);
    // Byte 6 is the low byte of the count, after 2 bytes of id and 4 of length, so the list now
    // claims 100 vertices while its length still covers 3.
    vertices[6] = 100;
    std::string faces = faceList({{0, 1, 2}});
    faces[6] = 50;
    std::string uvs = mappingList(kTriangleUvs);
    uvs[6] = 40;
    // The material at the end is found only if the reader moves on by each chunk's length and not
    // by its count.
    const SObjects model = readModel(file(object("o", vertices + faces + uvs) + material("after.jpg")));
    EXPECT_EQ(model.vertices.size(), 3u);
    EXPECT_EQ(model.polygons.size(), 1u);
    EXPECT_EQ(model.polygonCount, 1);
    EXPECT_EQ(model.mapcoords.size(), 3u);
    EXPECT_EQ(textureNameOf(model), "after.jpg");
}

TEST(ModelReader, DataChunkLongerThanTheFileEndsTheReading)
{
    // Removes the list's real header of 6 bytes and puts one in its place that declares 5000. The
    // count and the three points behind it are unchanged.
    const std::string longVertexList = chunkDeclaring(kChunkVertexList, 5000, vertexList(kTriangle).substr(6));
    const SObjects model = readModel(file(object("o", longVertexList + faceList({{0, 1, 2}}))));
    EXPECT_EQ(model.vertices.size(), 3u) << "its own data is read";
    EXPECT_TRUE(model.polygons.empty()) << "what follows lies inside it, as declared";
}

// Lists met before any triangle mesh make a mesh of their own, and that mesh
// holds them: its ranges start where its first list does.
TEST(ModelReader, ListsBeforeAnyMeshBelongToTheMeshTheyStart)
{
    // The first three lists lie directly in the editor chunk, with no object or triangle mesh
    // around them.
    const SObjects model = readModel(file(vertexList(kTriangle) + faceList({{0, 1, 2}}) + mappingList(kTriangleUvs) +
                                          object("b", triangleMesh())));
    ASSERT_EQ(model.meshes.size(), 2u);
    const MeshObject& first = model.meshes[0];
    EXPECT_EQ(std::make_tuple(first.firstVertex, first.vertexCount, first.firstPolygon, first.polygonsHeld,
                              first.firstMapcoord, first.mapcoordCount),
              std::make_tuple(0u, 3u, 0u, 1u, 0u, 3u));
    EXPECT_EQ(model.meshes[1].firstVertex, 3u);
    // Checks the rule that drawing relies on: each range lies within its array, so a first
    // position plus an index below the count stays inside.
    for (const MeshObject& mesh : model.meshes) {
        EXPECT_LE(mesh.firstVertex + mesh.vertexCount, model.vertices.size());
        EXPECT_LE(mesh.firstPolygon + mesh.polygonsHeld, model.polygons.size());
        EXPECT_LE(mesh.firstMapcoord + mesh.mapcoordCount, model.mapcoords.size());
    }
}

// Past any bound the model is refused, with what it holds too much of; at
// the bound it is read.
TEST(ModelReader, ModelsPastTheirBoundsAreRefused)
{
    // Allows 2 objects, 4 vertices, 2 faces and 2 materials; the 4 holds for mapping coordinates
    // as well. The bounds apply to the whole model and not to a single list: lists of 3 and 1
    // vertices are read, lists of 4 and 1 are refused.
    constexpr ModelBounds kSmall{2, 4, 2, 2};
    const std::vector<Point> fourPoints = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    const std::vector<Uv> fourUvs = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const struct {
        const char* name;
        std::string bytes;
        const char* refusal;  // empty: read
    } cases[] = {
        {"objects at the bound", file(object("a", "") + object("b", "")), ""},
        {"objects past it", file(object("a", "") + object("b", "") + object("c", "")), "holds more than 2 objects"},
        {"vertices at the bound, over two lists", file(object("a", vertexList(kTriangle) + vertexList({{2, 2, 2}}))),
         ""},
        {"vertices past it", file(object("a", vertexList(fourPoints) + vertexList({{2, 2, 2}}))),
         "holds more than 4 vertices"},
        {"mapping coordinates past it", file(object("a", mappingList(fourUvs) + mappingList({{0, 0}}))),
         "holds more than 4 mapping coordinates"},
        {"faces past it", file(object("a", faceList({{0, 1, 2}, {0, 1, 2}, {0, 1, 2}}))), "holds more than 2 faces"},
        {"materials past it", file(material("a.jpg", "a") + material("b.jpg", "b") + material("c.jpg", "c")),
         "holds more than 2 materials"},
        {"face-material names past it, over two objects",
         file(object("a", faceList({}, faceMaterial("x") + faceMaterial("y"))) +
              object("b", faceList({}, faceMaterial("x") + faceMaterial("z")))),
         "holds more than 2 materials"},
        {"a face material named again, by its object or another, is one material",
         file(object("a", faceList({}, faceMaterial("x") + faceMaterial("y") + faceMaterial("x"))) +
              object("b", faceList({}, faceMaterial("y")))),
         ""},
    };
    for (const auto& c : cases) {
        SObjects model;
        const std::optional<std::string> refusal =
            read3DS(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(), model, kSmall);
        // An empty text stands for a model that must be read. Otherwise the refusal must begin
        // with the text: searching from position 0 matches a prefix alone, and a missing refusal
        // becomes an empty string, which fails the match.
        if (*c.refusal == '\0')
            EXPECT_FALSE(refusal) << c.name << ": " << refusal.value_or("");
        else
            EXPECT_EQ(refusal.value_or("").rfind(c.refusal, 0), 0u) << c.name << ": " << refusal.value_or("");
    }
}

// Many small chunks, as a hostile file has them: each kind past the real
// bound is refused, and the model's records stay within it.
TEST(ModelReader, ManyEmptyChunksAreRefusedAtTheRealBounds)
{
    for (const uint16_t id : {kChunkTriangleMesh, kChunkMaterial}) {
        std::string chunks;
        // The loop runs one past the object bound for both kinds of chunk, so the material round
        // is refused only as long as the material bound is not higher than the object bound.
        for (std::size_t i = 0; i <= kModelBounds.objects; ++i)
            chunks += chunk(id, "");
        SObjects model;
        const std::string bytes = file(chunks);
        const std::optional<std::string> refusal =
            read3DS(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), model);
        EXPECT_TRUE(refusal) << std::hex << id;
        // Holds after the refusal too: the reader must stop before it stores the record that would
        // exceed the bound.
        EXPECT_LE(model.meshes.size(), kModelBounds.objects);
        EXPECT_LE(model.materials.size(), kModelBounds.materials);
    }
}

// Many small lists, and objects naming as many face materials as an object
// may, read in time that grows with the file: read again for each list or
// name, such files took minutes. The bound only catches that.
TEST(ModelReader, ManyListsAndNamesAreReadInOnePass)
{
    std::string lists;
    // All these lists go into one object, which ends up with 250000 vertices, faces and mapping
    // coordinates. Work repeated over the earlier entries for each new list would grow with the
    // square of that number.
    for (int i = 0; i < 250000; ++i)
        lists += vertexList({{1, 2, 3}}) + faceList({{0, 0, 0}}) + mappingList({{0, 1}});
    std::string names;
    // Makes exactly as many different names as the bound allows; one more would be refused and the
    // time would mean nothing.
    for (std::size_t i = 0; i < kModelBounds.materials; ++i)
        names += faceMaterial("m" + std::to_string(i));
    // The four objects use the same names, so the model still holds 65535 different ones and stays
    // at the bound, though 262140 name chunks have to be looked up.
    std::string named;
    for (int i = 0; i < 4; ++i)
        named += object("o" + std::to_string(i), faceList({{0, 0, 0}}, names));
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"250000 lists of each kind", file(object("o", lists))},
        {"4 objects naming 65535 face materials each", file(named)},
    };
    for (const auto& c : cases) {
        // std::clock counts processor time, so waiting on a busy machine does not add to it, and
        // the files were built before the clock starts.
        const std::clock_t start = std::clock();
        SObjects model;
        EXPECT_FALSE(read3DS(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(), model))
            << c.name;
        const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
        EXPECT_LT(seconds, 3.0) << c.name;
    }
}

// A stop request ends the reading of the file after its first megabyte,
// and the chunk walk at the next chunk.
TEST(ModelReader, StopRequestEndsTheReading)
{
    // The child process keeps the signal and the exit away from the other tests. The handler must
    // be installed before SIGTERM is raised, or the signal would end the child at once. raise
    // returns after the handler has run, so the request already stands when reading starts. Of the
    // 8 megabytes at most one may come back, as a value and not as a failure, and the chunk walk
    // must leave the model without vertices or meshes. The child exits with 0 if all of this
    // holds.
    EXPECT_EXIT(
        {
            catchStopSignals();
            std::raise(SIGTERM);
            std::FILE* large = std::tmpfile();
            const std::string megabyte(std::size_t{1} << 20, 'x');
            for (int i = 0; i < 8; ++i)
                std::fwrite(megabyte.data(), 1, megabyte.size(), large);
            std::rewind(large);
            const std::optional<std::vector<unsigned char>> bytes = readModelBytes(large);
            const SObjects model = readModel(file(object("a", triangleMesh())));
            std::exit(bytes && bytes->size() <= megabyte.size() && model.vertices.empty() && model.meshes.empty()
                          ? 0
                          : 1);
        },
        testing::ExitedWithCode(0), "");
}
